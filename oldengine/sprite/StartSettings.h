#pragma once

namespace sprite {

class User;

// The start-up choice of an older game's frame, from its settings store:
// full screen when "FULLSCREEN" asks for it (by default on displays of more
// than 15 bits) and the last run ended cleanly. "NORMALEXIT" is 0 while a
// game runs, so a start that finds it 0 (the last run crashed or was
// killed) writes "FULLSCREEN" = 0 and stays windowed.
bool startFullScreen(User& store, int screenDepth);

} // namespace sprite
