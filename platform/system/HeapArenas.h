#pragma once

namespace platform {

// Makes every thread allocate from the one heap of the main thread. Call it
// at the start of the program, before any thread. The C library otherwise
// gives each thread that allocates much a heap of its own: the resource
// loader's fills with decoded pictures that the main thread frees once they
// reach their textures, and the holes they leave stay resident, tens of
// megabytes of a game's memory. What the threads allocate is large and
// seldom (pictures, sounds, the rasteriser's setup), so they hardly ever
// wait for each other on the shared heap.
void useOneHeapArena();

} // namespace platform
