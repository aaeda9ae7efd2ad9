#pragma once
#include "oldengine/lang/String.h"

namespace lang {

// The text made safe to stand as one value in a URL's query: every byte
// other than letters, digits and "-._~" becomes a %XX escape, so a player's
// name can neither end its parameter nor add others ("&", "=", "?", "#").
String escapeUrl(const String& text);

} // namespace lang
