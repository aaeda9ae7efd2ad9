#pragma once
#include "oldengine/lang/Object.h"

namespace window {

// The window layer's process-wide values.
namespace process {

// Serialises painting, display-mode changes and device repair.
lang::Object& restoreLock();
// Set while the computer suspends.
void setSleepMode(bool sleeping);
bool isSleeping();
// Set when the game begins to exit.
void setShuttingDown(bool shuttingDown);
bool isShuttingDown();
// Whether the caller is the thread that created the last frame.
bool onWindowThread();
void setWindowThread();
// Shows the text keys' box (caption IDS_DXERR_TITLE) and ends the process
// with a failure code: the graphics cannot go on.
[[noreturn]] void fatalGraphicsError(const char* textKey);

} // namespace process
} // namespace window
