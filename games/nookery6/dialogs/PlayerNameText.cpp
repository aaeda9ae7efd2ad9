/*
 * Sets a label's text to suit its type, escaping markup only where the label would read it.
 */
#include "games/nookery6/dialogs/PlayerNameText.h"

#include "engine/gui/Label.h"
#include "engine/gui/LabelStyle.h"
#include "engine/gui/MarkupScanner.h"

namespace nookery6 {

bool setPlayerNameText(Vantor::GameNode* label, const Vantor::UTF8String& text)
{
    // Tested first, so a styled label never gets the unescaped text.
    if (auto* styled = dynamic_cast<Vantor::LabelStyle*>(label)) {
        styled->setText(Vantor::UTF8String(Vantor::escapeMarkup(text.str())));
        return true;
    }
    if (auto* plain = dynamic_cast<Vantor::Label*>(label)) {
        plain->setText(text);
        return true;
    }
    // A null label ends here too.
    return false;
}

} // namespace nookery6
