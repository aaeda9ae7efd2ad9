#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

#include <string>

namespace nookery5 {

// The story's step, shared by the attic, the rounds, the bonus games and
// the vignettes: 1 at program start; 0 no story picture due; 1-3 the
// opening pictures; 4-7 the closing ones; 9 the story is finished.
extern int storyStage;
// The attic's current and previous location (the scrapbook's pages): a
// story round won with 10 or more customers served makes its location the
// current one.
extern int scrapbookPage;
extern int scrapbookPreviousPage;

// The attic, for now a stand-in: a title, a button per demo location and
// round ("AtticPlay_LEM_1" ...), one per bonus game and "Main menu". Every round starts
// through startRound, which installs the title card and requests the
// round's scene; the attic leaves the scene manager when hidden.
class SceneAttic : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneAttic> {};

    // Modes: 0 blitz, 1-4 the bonus games, 5 a story round.
    static constexpr int kStoryMode = 5;

    void onHide() override;
    // "AtticPlay", "AtticPlay_" + code + "_" + round, "AtticBonus_" + game
    // (the bonus games 1-4 of "COR") and "AtticMainMenu" from the
    // stand-in's buttons.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Starts a round of the location code (one of the sixteen; any other
    // text starts nothing, logged): the round's scene from the template of
    // that name, the title card filled (from the attic in a story round,
    // for a bonus game and for a blitz round; a story round from elsewhere
    // has the plain transition), the scene requested and told its mode and
    // round before it is first shown. False when nothing started.
    static bool startRound(const std::string& locationCode, int round, int mode);
    // Queues the location's round section and its "_ani" section when the
    // resources have one; unloads those of the other fifteen locations.
    static void preloadRoundSections(const std::string& locationCode);
    static void unloadOtherRoundSections(const std::string& locationCode);
    // startRound with round 0 (the closing vignette's bonus game).
    static bool startRoundLater(const std::string& locationCode, int mode);
};

} // namespace nookery5
