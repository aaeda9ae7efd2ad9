// player_save_loop FOLDER: loads the players kept in the saved-data folder
// FOLDER (making the player "Ann" when there is none), writes one byte to
// standard output once it is about to save and another once its first save
// is done, then saves for ever. Each save
// gives the current player the next number both in the list (its level)
// and in its own file (its notes), so a reader can tell whether the two
// files it finds are of one save.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/tests/players/SavedDataTypes.h"

#include <unistd.h>

#include <memory>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Vantor::gApplication = std::make_shared<Vantor::ApplicationCore>();
    Vantor::gApplication->createObjectFactory();
    Vantor::gApplication->objectFactory()->registerSharedFactory(
        "TestPlayer", std::make_shared<saved_test::ReadingFactory<saved_test::TestPlayer>>());

    Vantor::PlayerManager manager("1.0", argv[1]);
    manager.acceptPlayerType("TestPlayer");
    manager.load();
    if (!manager.currentPlayer())
        manager.addPlayer(std::make_shared<saved_test::TestPlayer>("Ann"));
    auto& player = static_cast<saved_test::TestPlayer&>(*manager.currentPlayer());

    const char ready = 'r';
    if (::write(STDOUT_FILENO, &ready, 1) != 1)
        return 1;
    for (int n = player.level + 1, first = n;; ++n) {
        player.level = n;
        player.notes = std::to_string(n);
        if (!manager.save())
            return 1;
        const char saved = 's';
        if (n == first && ::write(STDOUT_FILENO, &saved, 1) != 1)
            return 1;
    }
}
