// The demo data's dialog templates give every dialog what its code needs.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/LabelInput.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogCredits.h"
#include "games/nookery6/dialogs/DialogExtras.h"
#include "games/nookery6/dialogs/DialogHelp.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/dialogs/DialogNameInput.h"
#include "games/nookery6/dialogs/DialogPlayerSelect.h"
#include "games/nookery6/dialogs/DialogSettings.h"
#include "games/nookery6/dialogs/DialogYesNo.h"
#include "games/nookery6/screens/SceneVignette.h"
#include "games/nookery6/tests/DemoDataSupport.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace nookery6_test;

namespace {

template <class T>
bool isA(Vantor::Dialog* dialog)
{
    // A null dialog gives false here, so a template that could not be created fails the check
    // instead of crashing it.
    return dynamic_cast<T*>(dialog) != nullptr;
}

} // namespace

// Creates each template and compares its class, then opens some of the dialogs so that their
// set-up code runs as well. Nodes that code misses are noticed through the log, not through return
// values.
TEST_F(GameDialogTest, EveryDialogTemplateOfTheDemoDataIsComplete)
{
    startWithFiles({{"dialogtexts.xml", sourceFile("properties/dialogtexts.xml")},
                    {"dialogs.xml", sourceFile("properties/dialogs.xml")}});
    EXPECT_EQ(app->basicProperties()->integerEntry("DIALOG_FADE_TIME"), 250);
    // DIALOG_SMALL and DIALOG_MEDIUM are two layouts of the same class, so both expect
    // DialogMedium.
    const std::vector<std::pair<const char*, std::function<bool(Vantor::Dialog*)>>> templates = {
        {"DIALOG_YESNO", isA<nookery6::DialogYesNo>},
        {"DIALOG_SMALL", isA<nookery6::DialogMedium>},
        {"DIALOG_MEDIUM", isA<nookery6::DialogMedium>},
        {"DIALOG_SETTINGS", isA<nookery6::DialogSettings>},
        {"DIALOG_NEWPLAYER", isA<nookery6::DialogNameInput>},
        {"DIALOG_PLAYERSELECT", isA<nookery6::DialogPlayerSelect>},
        {"DIALOG_HELP", isA<nookery6::DialogHelp>},
        {"DIALOG_EXTRAS", isA<nookery6::DialogExtras>},
        {"DIALOG_CREDITS", isA<nookery6::DialogCredits>},
    };
    // Starts after the files are loaded, so only lines from creating and opening the dialogs are
    // judged.
    testing_support::LogCapture log;
    for (const auto& [name, kind] : templates) {
        Vantor::SmartPtr<Vantor::Dialog> dialog = menu->createDialog(name);
        EXPECT_TRUE(kind(dialog.get())) << name;
    }
    // The layouts and the set-ups find what they look for.
    nookery_shared::openYesNoDialog(*menu, "CTEXT_QUESTION_QUIT", "CTEXT_QUIT_HEADER", nullptr);
    // The flag picks the button layout: true keeps the centre button, false the left and right
    // ones, so the two calls cover both. Their headers differ because a second dialog with the
    // same header would replace the first.
    nookery6::DialogMedium::open("Header", "Message", true, "", "", "", "DIALOG_SMALL");
    nookery6::DialogMedium::open("Other", "Message", false, "", "", "", "DIALOG_MEDIUM");
    nookery6::DialogMedium::openTrophy("Trophy", "Name", "Text", "", "", "", "DIALOG_MEDIUM");
    // (The pictures are not loaded here: only what the code looks for counts.)
    for (const std::string& line : log.lines())
        if (line.find("no image") == std::string::npos)
            ADD_FAILURE() << line;

    auto* name = dynamic_cast<nookery6::DialogNameInput*>(menu->getDialog("DIALOG_NEWPLAYER"));
    ASSERT_NE(name, nullptr);
    // Text that is too long is refused whole, not cut: 21 characters leave the length at 0. The
    // field is therefore still empty for the 20 characters that follow, which just fit.
    name->nameInput()->insertText(Vantor::UTF8String(std::string(21, 'x')));
    EXPECT_EQ(name->nameInput()->text().length(), 0) << "a name has at most 20 characters";
    name->nameInput()->insertText(Vantor::UTF8String(std::string(20, 'x')));
    EXPECT_EQ(name->nameInput()->text().length(), 20);
}

TEST_F(GameDialogTest, TheVignetteLayoutOfTheDemoDataHasEveryNodeItsCodeLooksFor)
{
    startWithFiles({{"dialogtexts.xml", sourceFile("properties/dialogtexts.xml")},
                    {"scenes.xml", sourceFile("properties/scenes.xml")}});
    // The test keeps its own pointer to the player, to switch the flag between the two rounds
    // below.
    auto player = std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String("Ann"));
    ASSERT_TRUE(app->playerManager()->addPlayer(player));
    testing_support::LogCapture log;
    // The vignette is built once for an unfinished game and once for a finished one, since its
    // close button's command depends on that. The flag must be set before the scene is created.
    for (const bool completed : {false, true}) {
        player->completedEntireGame = completed;
        Vantor::SmartPtr<nookery6::SceneVignette> vignette =
            scenes->createScene("SCENE_VIGNETTE", "").cast<nookery6::SceneVignette>();
        // The cast gives null if the template names another class, and the lines below would then
        // use it.
        ASSERT_TRUE(vignette);
        scenes->gotoScene("SCENE_VIGNETTE");
        frames(16, 3);
        // (Without the scripts here the final screen's end message comes at once.)
        auto* close = dynamic_cast<Vantor::Sprite*>(vignette->closeVignetteButton());
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->command(), completed ? "Start credits" : "CloseVignette");
        scenes->gotoScene("SCENE_SELECTION");
        frames(16, 3);
    }
    // Read once after both rounds, so a node missed in either of them fails here. Other log lines
    // are ignored.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("has no node"), std::string::npos) << line;
}

TEST_F(GameDialogTest, EveryLocationsTrophyPicturesLandInsideTheTrophyDialogAboveItsMessage)
{
    startWithFiles({{"texts.xml", sourceFile("properties/texts.xml")},
                    {"dialogs.xml", sourceFile("properties/dialogs.xml")}});
    // This template is not among those opened in the first test, so its trophy layout is checked
    // here.
    Vantor::SmartPtr<nookery6::DialogMedium> dialog =
        nookery6::DialogMedium::openTrophy("Trophy", "Name", "Text", "", "", "", "DIALOG_MEDIUM_TROPHY");
    ASSERT_TRUE(dialog);
    ASSERT_NE(dialog->message(), nullptr);
    const Vantor::GameNode* name = dialog->child("TROPHY_NAME", true);
    ASSERT_NE(name, nullptr);
    // The pictures are looked for among the children of the message's parent, beside the message
    // itself.
    Vantor::GameNode* holder = dialog->message()->parent();
    for (int location = 1; location <= 16; ++location) {
        SCOPED_TRACE(location);
        // Taken anew for each location, so nodes already there, such as pictures from an earlier
        // location, are not counted as newly placed.
        std::vector<const Vantor::GameNode*> before;
        for (const Vantor::GameNode* node = holder->firstChild(); node; node = node->nextSibling())
            before.push_back(node);
        // Three null images are enough, because only the positions of the placed nodes are
        // checked.
        dialog->placeTrophyImage(location, {nullptr, nullptr, nullptr});
        int placed = 0;
        for (const Vantor::GameNode* node = holder->firstChild(); node; node = node->nextSibling()) {
            if (std::find(before.begin(), before.end(), node) != before.end())
                continue;
            ++placed;
            // Centred on its x: a picture at the dialog's edge is half cut off.
            EXPECT_GT(node->x(), 0.0f);
            // Both bounds are strict: a picture exactly on the left or right edge fails.
            EXPECT_LT(node->x(), dialog->width());
            EXPECT_GT(node->y(), name->y()) << "below the trophy's name";
            EXPECT_LT(node->y(), dialog->message()->y()) << "above the trophy's message";
        }
        // Without this count, a location that placed nothing would pass, as the checks in the loop
        // would never run.
        EXPECT_EQ(placed, 3);
    }
}
