#pragma once
#include "games/larder_shared/LarderFrame.h"

namespace larder2 {

class Larder2Canvas;

// The game's window: the shared loading screen and frame, with this game's
// bar, pictures and canvas; once shown, the canvas runs on its own threads.
class MyFrame : public larder_shared::LarderFrame {
public:
    MyFrame();

    Larder2Canvas* gameCanvas() const;
};

} // namespace larder2
