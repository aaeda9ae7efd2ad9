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
// Whether the session asked the game to end (SIGTERM, SIGINT, a log-out,
// its window closed) and the message loop has not taken that yet: the
// set-up before the loop checks it between its long steps. On the window
// thread only.
bool endPending();
// Sleeps up to `milliseconds` on the window thread, waking early and
// returning false once the session's end is pending.
bool sleepUnlessEnding(int32_t milliseconds);
// Whether the caller is the thread that created the last frame.
bool onWindowThread();
void setWindowThread();
// Shows the text keys' box (caption IDS_DXERR_TITLE) and ends the process
// with a failure code: the graphics cannot go on.
[[noreturn]] void fatalGraphicsError(const char* textKey);

} // namespace process
} // namespace window
