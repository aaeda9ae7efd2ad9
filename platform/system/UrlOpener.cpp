/*
 * Checks a web address and hands it to the system's opener in a process of its own. openUrl turns
 * away what isWebAddress rejects, then calls the launcher that g_launcher points at: the spawning
 * one, or one installed through setProgramLauncher. Both failures are logged with the address
 * shortened and its control characters masked.
 */
#include "platform/system/UrlOpener.h"

#include "platform/system/DebugLog.h"

#include <atomic>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

class SpawnLauncher final : public ProgramLauncher {
public:
    bool launch(const std::vector<std::string>& arguments) override
    {
        if (arguments.empty())
            return false;
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        // The program is looked up on PATH. Success means the child was created, not that it went
        // on to open anything: its exit status is collected but not read.
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        // The browser may run for long; its exit is collected aside so that
        // no zombie stays behind.
        std::thread([child] {
            int status = 0;
            waitpid(child, &status, 0);
        }).detach();
        return true;
    }
};

SpawnLauncher g_spawn;
std::atomic<ProgramLauncher*> g_launcher{&g_spawn};

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The address as a log line may show it: short, and one line.
std::string forLog(const std::string& url)
{
    std::string shown = url.substr(0, 200);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return shown;
}

} // namespace

bool isWebAddress(const std::string& url)
{
    size_t rest = 0;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    // A host must follow the scheme.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
        return false;
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool openUrl(const std::string& url)
{
    if (!isWebAddress(url)) {
        debugLog("openUrl: refused \"" + forLog(url) + "\": only http and https addresses are opened");
        return false;
    }
    if (!g_launcher.load()->launch({"xdg-open", url})) {
        debugLog("openUrl: the browser could not be started for " + forLog(url));
        return false;
    }
    return true;
}

void setProgramLauncher(ProgramLauncher* launcher) { g_launcher.store(launcher ? launcher : &g_spawn); }

} // namespace platform
