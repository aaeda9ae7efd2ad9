/*
 * Saves and loads the game's settings as properties, the base fields first and then the game's own
 * flag.
 */
#include "games/nookery5/app/Nookery5GameSettings.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"

namespace nookery5 {

void Nookery5GameSettings::writeTo(Vantor::PropertyNode& node) const
{
    GameSettingsFields::writeTo(node);
    node.setBoolean("shareonline", m_shareOnline);
}

void Nookery5GameSettings::readFrom(const Vantor::PropertyNode& node)
{
    GameSettingsFields::readFrom(node);
    // A node without the value leaves the flag as it stands.
    if (node.getValue("shareonline"))
        m_shareOnline = Vantor::propertyToBoolean(node.getPropertyPtr("shareonline"));
}

} // namespace nookery5
