#pragma once

namespace platform {

// Fill threads Mesa's software rasteriser (llvmpipe) is asked for when the
// user names none: one, beside the thread that draws. A game's frame, even
// full screen at 1280 x 1024, is filled by one thread within the frame's
// time, and the two threads still overlap (the draws of a frame are set up
// while its first part is filled). Mesa's own choice, a thread per core,
// costs half as much CPU again for the same pixels: every flush wakes them
// all, hands the tiles round and waits for the last, and on a busy machine
// they wait for each other's cores.
inline constexpr int kSoftwareRasterThreads = 1;

// Sets LP_NUM_THREADS to kSoftwareRasterThreads unless the user set it (an
// empty value is no setting: Mesa then takes its own). Call it at the start
// of the program: Mesa reads the variable once, when the first window that
// may take OpenGL opens. Other drivers ignore it.
void chooseSoftwareRasterThreads();

} // namespace platform
