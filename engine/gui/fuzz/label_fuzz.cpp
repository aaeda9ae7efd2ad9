// Feeds arbitrary bytes to a label as the text a data file or a script gives
// it (any bytes, not only UTF-8), laid out in a bitmap font by each wrap
// style at a width the input chooses, then at a second width and alignment,
// as a script changing the label would. The first three bytes choose the
// wrap style, alignment, pad style, anchor kind and the two widths.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/gui/Label.h"
#include "platform/system/DebugLog.h"
#include "testing/FontFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class Quiet : public platform::LogSink {
public:
    void write(std::string_view) override {}
};

struct Fonts {
    Fonts()
    {
        static Quiet quiet;
        platform::setLogSink(&quiet);
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createObjectFactory();
        Vantor::gApplication->createLuaState();
        plain = testing_support::monoFont();
        // With the ellipsis character, so that truncation ends lines with it.
        withEllipsis = testing_support::fontFromXml(testing_support::monoGlyphsXml().insert(
            testing_support::monoGlyphsXml().size() - 9, testing_support::glyphXml("#2026", 10, 8, 12, 1, 2)));
    }
    std::shared_ptr<Vantor::BitmapFont> plain;
    std::shared_ptr<Vantor::BitmapFont> withEllipsis;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fonts fonts;
    if (size < 3)
        return 0;
    const int wrap = data[0] % 3;
    const int align = (data[0] >> 2) % 3;
    const std::shared_ptr<Vantor::BitmapFont>& font = data[0] & 0x10 ? fonts.withEllipsis : fonts.plain;
    // Widths from below zero to wider than most texts.
    const float firstWidth = static_cast<float>(static_cast<int8_t>(data[1])) * 2.0f;
    const float secondWidth = static_cast<float>(data[2]);
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    Vantor::SmartPtr<Vantor::Label> label(new Vantor::Label(0.0f, 0.0f, firstWidth, 20.0f, wrap, font));
    label->setPadStyle(data[0] & 0x20 ? Vantor::Label::kPadNone : Vantor::Label::kPadOffset);
    label->setAnchorPoint(static_cast<std::uint32_t>(data[2] % 10));
    label->setText(Vantor::UTF8String(text));
    label->setMaxWidth(secondWidth);
    label->setAlignH(align);
    label->setLineHeight(data[0] & 0x40 ? -1.0f : 7.0f);
    label->setAutoFitHeight(!(data[0] & 0x80));
    label->setWrapStyle((wrap + 1) % 3);
    return 0;
}
