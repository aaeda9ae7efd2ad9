#pragma once
#include <string>
#include <vector>

namespace platform {

// Starts a program from an argument vector, never through a shell. The
// real one spawns it and reaps it in the background; tests install one
// that records the calls.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual bool launch(const std::vector<std::string>& arguments) = 0;
};

// Whether the address is an absolute http or https URL with a host and
// nothing in it that a browser or a launcher could read as more than one
// argument (no control characters or spaces).
bool isWebAddress(const std::string& url);
// Opens a web address in the user's browser ("xdg-open" with the address
// as its one argument). Every other address (empty, relative, "file:",
// "javascript:" and any other scheme) is refused with a log line; false
// then and when the browser could not be started.
bool openUrl(const std::string& url);
// Installs a launcher (not owned); nullptr restores the real one.
void setProgramLauncher(ProgramLauncher* launcher);

} // namespace platform
