#pragma once
// The end of Nookery5's story as a player meets it. Winning the fifteenth
// container's bonus game leads from its win dialog straight to the closing
// pictures, not to the attic: the first of them starts the closing game
// "BOO", the last asks for the main menu or the attic, and from then on the
// attic opens the finished book whenever it is entered.
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/tests/BonusWalk.h"
#include "games/nookery5/tests/PlayWalkSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace nookery5_walk {

// A player of `name` whose story has come to the fifteenth container's
// bonus game, in the attic: made on the main menu of a fresh start, the
// progress given to the game's own player (saved with it when the game
// next saves), then Play.
inline std::vector<WalkStep> lastBonusGameDue(const std::string& name)
{
    std::vector<WalkStep> steps = newPlayer(name);
    steps.push_back({"the fifteenth container's rounds won; Play", after(1), [](PlayDriver& play) {
                         bonusDue(*nookery5::currentPlayer(), 15);
                         EXPECT_TRUE(play.click("BUTTON_ATTIC"));
                     }});
    return steps;
}

// The dialog after the last closing picture: the main menu or the attic.
inline nookery5::DialogMedium* replayDialog()
{
    return dynamic_cast<nookery5::DialogMedium*>(dialogOnScreen("REPLAY DIALOG"));
}

// The finished attic: the book open on the appendix without its close
// button, every container's key lit, the attic's console out of play.
inline WalkStep theFinishedAttic(const std::string& what)
{
    // The page's fades run once the way into the attic is over.
    auto appendix = pageShown(13, "APPENDIX");
    return {what, [=](PlayDriver& play) { return attic() && appendix(play); }, [](PlayDriver&) {
                nookery5::DialogScrapbook* open = book();
                EXPECT_EQ(nookery5::storyStage, 9);
                EXPECT_FALSE(open->closeButton() && open->closeButton()->isVisible()) << "no way to close the book";
                for (int key = 1; key <= nookery5::DialogScrapbook::kBonusKeys; ++key) {
                    EXPECT_TRUE(open->bonusKey(key)->isVisible()) << "key " << key;
                    EXPECT_FLOAT_EQ(open->bonusKey(key)->color().alpha(), 1.0f) << "key " << key;
                }
                EXPECT_FALSE(offered(attic()->scrapbookButton()));
                EXPECT_FALSE(offered(attic()->bonusButton()));
            }};
}

// From the win dialog of the fifteenth container's game, answered: the
// first closing picture, the closing game "BOO" behind its card won
// through the window, the other three pictures, the replay dialog's attic,
// and the finished attic.
inline std::vector<WalkStep> toTheStorysEnd()
{
    std::vector<WalkStep> steps{
        {"the first closing picture", vignetteContinuingAs("ClosingVignette_2"),
         [](PlayDriver& play) {
             EXPECT_TRUE(nookery5::currentPlayer()->isBonusRoundCompleted(15));
             EXPECT_EQ(nookery5::storyStage, 4);
             clickVignetteContinue(play);
         }},
        {"the closing game's card", [](PlayDriver&) { return titleCard() != nullptr; },
         [](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the closing game's instructions",
         settled([] { return bonus() && bonus()->name() == "BOO" && mediumOnScreen("BONUS_ROUND_HEADER"); }),
         [](PlayDriver& play) {
             EXPECT_EQ(bonus()->location, 16);
             EXPECT_EQ(bonus()->mode, 3);
             clickNode(play, mediumOnScreen("BONUS_ROUND_HEADER")->centerButton());
         }},
    };
    append(steps, winGame(3));
    append(steps, {
        {"the second closing picture", vignetteContinuingAs("ClosingVignette_3"),
         [](PlayDriver& play) {
             EXPECT_TRUE(nookery5::currentPlayer()->isBonusRoundCompleted(16));
             EXPECT_EQ(nookery5::currentPlayer()->currentContainer, 16);
             clickVignetteContinue(play);
         }},
        {"the third closing picture", vignetteContinuingAs("ClosingVignette_4"), clickVignetteContinue},
        {"the fourth closing picture", vignetteContinuingAs("ClosingVignette_5"), clickVignetteContinue},
        {"the replay dialog: the attic", settled([] { return replayDialog() != nullptr; }),
         [](PlayDriver& play) {
             EXPECT_EQ(nookery5::storyStage, 9);
             clickNode(play, replayDialog()->rightButton());
         }},
        theFinishedAttic("the finished attic"),
    });
    return steps;
}

// Quit as a player quits from the attic: the main menu, its quit button and
// Yes. The game ends after the last step.
inline std::vector<WalkStep> quitFromTheAttic()
{
    return {
        {"the main menu", [](PlayDriver&) { return attic() != nullptr; },
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MM")); }},
        {"Quit", [](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION"); },
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_QUIT")); }},
        {"Yes", settled([] { return dialogOnScreen("CTEXT_QUESTION_QUIT") != nullptr; }),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_YES")); }},
    };
}

} // namespace nookery5_walk
