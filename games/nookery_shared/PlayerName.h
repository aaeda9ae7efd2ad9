#pragma once
#include "engine/frame/core/UTF8String.h"

namespace Vantor {
class GameNode;
}

namespace nookery_shared {

// A player's name as it may become a file name: without control characters,
// and cut at a whole character so that the profile's stored file (the
// file-name-safe form with ".plr" and the saved-data suffixes) fits in 255
// bytes. Typed names and names read from the player list both pass here.
Vantor::UTF8String cleanPlayerName(const Vantor::UTF8String& name);

// Shows a player's name (or a text containing one) in a label as the player
// typed it: a styled label gets it escaped, so that a "[" in a name opens no
// tag; a plain label shows it as it is. False (nothing set) when the node is
// no label.
bool setPlayerNameText(Vantor::GameNode* label, const Vantor::UTF8String& text);

} // namespace nookery_shared
