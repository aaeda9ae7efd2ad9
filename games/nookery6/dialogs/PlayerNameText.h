#pragma once
#include "engine/frame/core/UTF8String.h"

namespace Vantor {
class GameNode;
}

namespace nookery6 {

// Shows a player's name (or a text containing one) in a label as the player
// typed it: a styled label gets it escaped, so that a "[" in a name opens
// no tag; a plain label shows it as it is. False (nothing set) when the node
// is no label.
bool setPlayerNameText(Vantor::GameNode* label, const Vantor::UTF8String& text);

} // namespace nookery6
