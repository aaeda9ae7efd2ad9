/*
 * Routes clipboard calls through one atomic backend pointer that starts at an in-process buffer,
 * so text can be set and read before any other backend is installed.
 */
#include "platform/system/Clipboard.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {

class LocalClipboard final : public ClipboardBackend {
public:
    std::string text() override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_text;
    }
    bool setText(const std::string& utf8) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_text = utf8;
        return true;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

LocalClipboard g_local;
std::atomic<ClipboardBackend*> g_backend{&g_local};

} // namespace

std::string clipboardText() { return g_backend.load()->text(); }

bool setClipboardText(const std::string& utf8) { return g_backend.load()->setText(utf8); }

// Null becomes the local buffer, so the pointer is never null and the two calls above use it
// unchecked.
void setClipboardBackend(ClipboardBackend* backend) { g_backend.store(backend ? backend : &g_local); }

} // namespace platform
