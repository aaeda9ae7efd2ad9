#pragma once
#include <cstdlib>

namespace testing_support {

// How many frames of a game a play driver lets go by unseen for each one it
// fills and shows: a walk looks at the game's state, not at its screen, and
// filling the pixels of a frame in software costs more than all the rest of
// it. About one frame a second of the game's time is shown.
// QM_PLAY_SHOW_EVERY=1 shows every frame, for someone watching a walk on a
// display of their own.
inline int shownEvery()
{
    const char* every = std::getenv("QM_PLAY_SHOW_EVERY");
    const int count = every ? std::atoi(every) : 64;
    return count > 0 ? count : 1;
}

} // namespace testing_support
