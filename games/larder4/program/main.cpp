// Larder4: the shared older games' program with this game's frame.
#include "games/larder4/MyFrame.h"
#include "games/larder_shared/GameProgram.h"

int main()
{
    return larder_shared::runGameProgram("Larder4", "Larder4.bin",
                                         []() -> larder_shared::LarderFrame* { return new larder4::MyFrame; });
}
