#pragma once

namespace nookery6 {

class FindableItem;

// What the round's tools and help share.

// Plays a sound of the section "scenegame" once; an empty name plays
// nothing.
void playToolSound(const char* name);
// The item stops wiggling and goes back to its home position.
void sendHome(FindableItem& item);

} // namespace nookery6
