#pragma once

namespace larder_shared {

class LarderFrame;

// An older game's program: opens its resource archive beside the program,
// makes the game's frame and runs the window's events until the frame has
// closed. Returns the process's exit code; failures are logged under the
// game's name.
int runGameProgram(const char* gameName, const char* archive, LarderFrame* (*makeFrame)());

} // namespace larder_shared
