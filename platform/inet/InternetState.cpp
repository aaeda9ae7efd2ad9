/*
 * Keeps one online flag for the whole process, true at start and atomic.
 */
#include "platform/inet/InternetState.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> gConnected{true};
}

bool internetConnected() { return gConnected.load(); }

void setInternetConnected(bool connected) { gConnected.store(connected); }

} // namespace platform
