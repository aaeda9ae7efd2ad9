/*
 * Moves the settings between plain fields and a property node. Writing turns the volumes into
 * short decimal text first; reading goes through two small helpers that touch a field only when
 * the node has a value for its key, so defaults survive an incomplete node.
 */
#include "games/nookery5/engine/GameSettingsFields.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"

#include <cstdio>
#include <memory>

namespace Vantor {

std::string floatSettingText(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    std::string result = text;
    // Zeros may go only behind a point: 0.5 prints as "0.500000" and becomes "0.5"; 1 prints as
    // "1.000000", loses its zeros and then the point, giving "1". The point also stops the loop
    // before it can eat whole digits.
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0')
            result.pop_back();
        if (result.back() == '.')
            result.pop_back();
    }
    return result;
}

void GameSettingsFields::writeTo(PropertyNode& node) const
{
    node.setBoolean("fullscreen", m_fullscreen);
    node.setBoolean("usehints", m_useHints);
    node.add(PropertyValue::typed("soundvolume", "Float", floatSettingText(m_soundVolume)));
    node.add(PropertyValue::typed("musicvolume", "Float", floatSettingText(m_musicVolume)));
}

void GameSettingsFields::readFrom(const PropertyNode& node)
{
    const auto readBool = [&](const char* key, bool& field) {
        if (node.getValue(key))
            field = propertyToBoolean(node.getPropertyPtr(key));
    };
    const auto readFloat = [&](const char* key, float& field) {
        if (node.getValue(key))
            field = propertyToFloat(node.getPropertyPtr(key));
    };
    readBool("fullscreen", m_fullscreen);
    readBool("usehints", m_useHints);
    readFloat("soundvolume", m_soundVolume);
    readFloat("musicvolume", m_musicVolume);
    readBool("onlinescores", m_onlineScores);
    readBool("showmoregames", m_showMoreGames);
    if (node.getValue("moregamesurl"))
        m_moreGamesUrl = node.getText("moregamesurl");
}

} // namespace Vantor
