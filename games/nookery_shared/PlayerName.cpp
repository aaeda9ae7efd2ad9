#include "games/nookery_shared/PlayerName.h"

#include "engine/frame/files/FilePaths.h"
#include "engine/gui/Label.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/MarkupScanner.h"

#include <algorithm>
#include <string>

namespace nookery_shared {

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;
// What the stored file adds to the safe name: ".plr", the scrambled file's
// ".!" and, while it is written, the temporary file's ".XXXXXX".
constexpr std::size_t kStoredSuffixBytes = 4 + 2 + 7;

// The length in bytes of the UTF-8 sequence that starts with lead; damaged
// bytes count as one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// C0 controls, DEL and the C1 controls (U+0080-U+009F, encoded C2 80-9F).
bool isControl(const std::string& text, std::size_t at, std::size_t length)
{
    auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead < 0x20 || lead == 0x7F;
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

} // namespace

Vantor::UTF8String cleanPlayerName(const Vantor::UTF8String& name)
{
    const std::string& text = name.str();
    const std::size_t budget = kMaxFileNameBytes - kStoredSuffixBytes;
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        if (!isControl(text, at, length)) {
            std::string longer = kept + text.substr(at, length);
            if (Vantor::makeFileNameSafe(longer).size() > budget)
                break;
            kept = std::move(longer);
        }
        at += length;
    }
    return Vantor::UTF8String(std::move(kept));
}

bool setPlayerNameText(Vantor::GameNode* label, const Vantor::UTF8String& text)
{
    if (auto* styled = dynamic_cast<Vantor::LabelStyle*>(label)) {
        styled->setText(Vantor::UTF8String(Vantor::escapeMarkup(text.str())));
        return true;
    }
    if (auto* plain = dynamic_cast<Vantor::Label*>(label)) {
        plain->setText(text);
        return true;
    }
    return false;
}

} // namespace nookery_shared
