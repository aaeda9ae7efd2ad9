// Larder2: the shared older games' program with this game's frame.
#include "games/larder2/MyFrame.h"
#include "games/larder_shared/GameProgram.h"

int main()
{
    return larder_shared::runGameProgram("Larder2", "Larder2.bin",
                                         []() -> larder_shared::LarderFrame* { return new larder2::MyFrame; });
}
