#pragma once

namespace nookery5 {

// The program: makes the application, runs it, lets it go; always 0. The
// four arguments of the system's entry are not used.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

// Makes the application and makes it the running one (the global pointer).
void runApplication();

} // namespace nookery5
