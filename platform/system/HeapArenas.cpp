/*
 * Limits glibc's malloc to one arena shared by all threads.
 */
#include "platform/system/HeapArenas.h"

#include <malloc.h>

namespace platform {

void useOneHeapArena() { mallopt(M_ARENA_MAX, 1); }

} // namespace platform
