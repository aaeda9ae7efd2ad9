#pragma once
#include "oldengine/lang/String.h"

namespace lang {

// The text stored as the archive item named key (cached after the first
// lookup): UTF-8 text converted to the ANSI code page, or the bytes as they
// are when all are below 0x80. Empty when no archive is open or no item has
// that name.
String getResourceString(const String& key);

} // namespace lang
