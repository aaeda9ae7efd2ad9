#pragma once
#include "games/larder_shared/LarderFrame.h"

namespace larder4 {

class Larder4Canvas;

// The game's window: the shared loading screen and frame, with this game's
// bar, pictures and canvas; once shown, the canvas is ticked every 16 ms on the window's thread.
class MyFrame : public larder_shared::LarderFrame {
public:
    MyFrame();

    Larder4Canvas* gameCanvas() const;
};

} // namespace larder4
