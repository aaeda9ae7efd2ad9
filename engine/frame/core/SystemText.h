#pragma once
#include "engine/frame/core/UTF8String.h"

#include <string>

// Text at the edge of the engine: the other encodings a system hands over,
// the warning box and the clipboard. Inside, all text is UTF-8.
namespace Vantor {

// The platform suffix the text lookup tries for keys that vary by system.
// The data files were written with this one name, so it stays as it is.
std::string getPlatformName();

// UTF-8 to UTF-16 and back. Malformed input becomes U+FFFD.
std::u16string toWide(const std::string& utf8);
UTF8String toNarrow(const std::u16string& utf16);
// Text in the Western Windows code page (1252) to UTF-8.
UTF8String ansiToUtf8(const std::string& ansi);

// A modal warning box with an OK button. Returns 0 when it was confirmed,
// 2 for yes, 3 for no and 1 for any other answer.
int showMessageBox(const std::string& text, const std::string& caption);

// The system clipboard's text; empty when it holds none.
UTF8String getClipboardText();
void setClipboardText(const UTF8String& text);

} // namespace Vantor
