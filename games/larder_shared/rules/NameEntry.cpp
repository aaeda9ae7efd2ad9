/*
 * Edits the name in place for one key; Enter is only reported, without asking canSubmit.
 */
#include "games/larder_shared/rules/NameEntry.h"

#include "oldengine/lang/TextFunctions.h"

namespace larder_shared {

bool NameEntry::applyKey(lang::String& text, int32_t key)
{
    if (key == kEnter)
        return true;
    if (key == kBackspace || key == kDelete) {
        // An empty name stays empty instead of being given length -1.
        if (!text.isEmpty())
            text.setLength(text.length() - 1);
    } else if (text.length() < kLongestName && key > 0 && key < 256 && lang::isNameChar(key)) {
        text.append(char(key));
    }
    return false;
}

} // namespace larder_shared
