#pragma once
#include <string>

namespace platform {

// The system clipboard, as UTF-8 text. The window layer installs the real
// one once it has a display; until then (and in tests) the clipboard is a
// private buffer inside the process.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual std::string text() = 0;
    virtual bool setText(const std::string& utf8) = 0;
};

std::string clipboardText();
bool setClipboardText(const std::string& utf8);
// Installs a backend (not owned); nullptr restores the in-process buffer.
void setClipboardBackend(ClipboardBackend* backend);

} // namespace platform
