/*
 * Answers class-name queries for the sprite root and turns sprites into entries of the frame
 * report. Each report method takes the sprite's own bounds, has its ReportPlace shift them to
 * canvas pixels, and hands them on with names and texts converted to UTF-8.
 */
#include "games/larder/engine/SpriteBase.h"

#include "oldengine/lang/AnsiCodePage.h"
#include "platform/system/FrameReport.h"

namespace larder {

bool SpriteBase::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "SpriteBase") || Object::isInstanceOf(className);
}

platform::ReportBox ReportPlace::canvasBox(const util::RectangleNM& rect) const
{
    // Summed as floats: a hot area keeps its manifest place out to the ends of int.
    return {static_cast<float>(rect.x) + static_cast<float>(x), static_cast<float>(rect.y) + static_cast<float>(y),
            static_cast<float>(rect.width), static_cast<float>(rect.height)};
}

platform::ReportBox ReportPlace::clipBox() const
{
    // No corner is added here, unlike canvasBox, since clip is already in canvas pixels.
    return {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.width),
            static_cast<float>(clip.height)};
}

void SpriteBase::reportDrawn(platform::FrameReport& report, const ReportPlace& place)
{
    if (isShowing())
        report.addDecoration(this, lang::ansiToUtf8(name), place.canvasBox(getBounds()), showsMotion());
}

void SpriteBase::reportAsWidget(platform::FrameReport& report, const ReportPlace& place)
{
    report.addUi(lang::ansiToUtf8(name), place.canvasBox(getBounds()));
}

void SpriteBase::reportAsText(platform::FrameReport& report, const ReportPlace& place, const lang::String& shown,
                              const lang::String* key, const uint32_t* colour)
{
    // keyText outlives the call below, which takes its address; without a key the report gets
    // null, not an empty string.
    const std::string keyText = key ? lang::ansiToUtf8(*key) : std::string();
    platform::ReportColor shownColour;
    if (colour) {
        const uint32_t argb = *colour;
        // 0xFF204060 splits into red 32, green 64, blue 96 and alpha 255, alpha going last.
        shownColour = {int((argb >> 16) & 0xFFu), int((argb >> 8) & 0xFFu), int(argb & 0xFFu), int(argb >> 24)};
    }
    report.addText(lang::ansiToUtf8(shown), key ? &keyText : nullptr, false, place.canvasBox(getBounds()),
                   place.clipBox(), colour ? &shownColour : nullptr);
}

} // namespace larder
