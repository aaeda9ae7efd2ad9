#include "platform/system/SingleInstance.h"

#include "platform/system/DebugLog.h"
#include "platform/system/Folders.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// Names come from game data: anything but letters, digits, '-', '_' and
// '.' becomes '_', so the name never leaves the runtime folder.
std::string fileSafe(const std::string& name)
{
    std::string safe = name.empty() ? std::string("_") : name;
    for (char& c : safe) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.';
        if (!plain)
            c = '_';
    }
    if (safe == "." || safe == "..")
        safe = "_";
    return safe;
}

bool socketAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

SingleInstance::SingleInstance(const std::string& name, std::filesystem::path folder)
{
    if (folder.empty())
        folder = runtimeFolder();
    std::string safe = fileSafe(name);
    m_lockPath = folder / (safe + ".lock");
    m_socketPath = folder / (safe + ".sock");
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        close(m_listener);
        unlink(m_socketPath.c_str());
    }
    if (m_lock >= 0)
        close(m_lock);
}

bool SingleInstance::acquire()
{
    m_lock = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock < 0) {
        // Without the lock file nothing shows another instance: refusing to
        // start would lock the player out of the game for good.
        debugLog("single instance: cannot open " + m_lockPath.string() + "; running without the check");
        return true;
    }
    if (flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        sockaddr_un address;
        if (socketAddress(m_socketPath, address)) {
            // A socket left by a crashed instance is stale: we hold the lock.
            unlink(m_socketPath.c_str());
            m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (m_listener >= 0
                && (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
                    || listen(m_listener, 4) != 0)) {
                close(m_listener);
                m_listener = -1;
            }
        }
        return true;
    }
    close(m_lock);
    m_lock = -1;
    sockaddr_un address;
    int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer >= 0 && socketAddress(m_socketPath, address)
        && connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        // The first instance may take the connection and close it before
        // the request is written: the write then fails, and must not end
        // this process by SIGPIPE.
        const char request = 'R';
        (void)!send(peer, &request, 1, MSG_NOSIGNAL);
    }
    if (peer >= 0)
        close(peer);
    return false;
}

bool SingleInstance::takeRaiseRequest()
{
    bool asked = false;
    if (m_listener < 0)
        return false;
    for (int peer; (peer = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        asked = true;
        close(peer);
    }
    return asked;
}

} // namespace platform
