// Feeds arbitrary bytes to a focused text field as the clipboard's text and
// as typed characters, then double-clicks a word: whatever arrives, the
// field keeps valid UTF-8 within its length limit. The first byte chooses
// the limit and the filter, the last where the click lands.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/LabelInput.h"
#include "platform/system/Clipboard.h"
#include "platform/system/DebugLog.h"
#include "testing/FontFixture.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Quiet : public platform::LogSink {
public:
    void write(std::string_view) override {}
};

// Whether the bytes are UTF-8 without overlong forms, surrogates or code
// points past Unicode.
bool validUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const size_t n = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0  ? 2
            : (lead & 0xF0) == 0xE0  ? 3
            : (lead & 0xF8) == 0xF0  ? 4
                                     : 0;
        if (n == 0 || i + n > s.size())
            return false;
        std::uint32_t code = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += n;
    }
    return true;
}

struct Field {
    Field()
    {
        static Quiet quiet;
        platform::setLogSink(&quiet);
        Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
        Vantor::gApplication->createObjectFactory();
        Vantor::gApplication->createLuaState();
        font = testing_support::monoFont();
    }
    std::shared_ptr<Vantor::BitmapFont> font;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Field setup;
    if (size == 0)
        return 0;
    const int maxLength = data[0] & 0x0F;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Vantor::SmartPtr<Vantor::LabelInput> field(new Vantor::LabelInput(0.0f, 0.0f, 100.0f, 20.0f));
    if (data[0] & 0x10)
        field->setLabel(Vantor::SmartPtr<Vantor::Label>(
            new Vantor::Label(0.0f, 0.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth, setup.font)));
    if (data[0] & 0x20)
        field->setFilter("0123456789\xC3\xA9");
    if (data[0] & 0x40)
        field->setPassword(true);
    field->setMaxLength(maxLength);
    field->setFocused(true);
    platform::setClipboardText(bytes);
    SDL_SetModState(KMOD_LCTRL);
    field->onKeyDown(Vantor::KeyboardMessageData('V', 0));
    SDL_SetModState(KMOD_NONE);
    for (size_t i = 0; i + 4 <= bytes.size() && i < 64; i += 4) {
        std::uint32_t code = 0;
        for (size_t k = 0; k < 4; ++k)
            code = (code << 8) | static_cast<unsigned char>(bytes[i + k]);
        field->onChar(Vantor::KeyboardMessageData(static_cast<int>(code & 0x7FFFFFFF), 0));
    }
    // A double click somewhere over the field or past its end selects the
    // word there, whatever the text holds.
    field->onLeftDown(Vantor::MouseMessageData(static_cast<float>(data[size - 1]), 5.0f,
                                               Vantor::MouseMessageData::kLeft, true));
    const std::string& text = field->text().str();
    if (!validUtf8(text) || (maxLength > 0 && field->text().length() > maxLength))
        std::abort();
    return 0;
}
