#pragma once
#include <filesystem>
#include <string>

namespace platform {

// One running copy of a program per user and name. The first instance holds
// an exclusive lock on "<name>.lock" in the user's runtime folder and
// listens on the local socket "<name>.sock" beside it; a later instance
// finds the lock taken, asks the first over the socket to bring its window
// forward, and steps aside. The lock goes with the process, so a crashed
// instance never blocks the next start.
class SingleInstance {
public:
    // The runtime folder is the user's unless a test names another.
    explicit SingleInstance(const std::string& name, std::filesystem::path folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first instance (it now holds the lock). Else
    // the first instance has been asked to come forward.
    bool acquire();
    // Whether another instance asked this one to come forward since the
    // last call; never blocks.
    bool takeRaiseRequest();

private:
    std::filesystem::path m_lockPath;
    std::filesystem::path m_socketPath;
    int m_lock = -1;
    int m_listener = -1;
};

} // namespace platform
