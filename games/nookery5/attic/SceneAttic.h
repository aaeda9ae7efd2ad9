#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery5/attic/AtticProgress.h"
#include "games/nookery5/attic/Keepsake.h"
#include "games/nookery5/attic/KeepsakeContainer.h"
#include "games/nookery5/attic/iKeepsakeOwner.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/StreamMode.h"

#include <array>
#include <string>

namespace Vantor {
class Dialog;
}

namespace nookery5 {

class DialogMedium;
class Nookery5Player;

// The story's step, shared by the attic, the rounds, the bonus games and
// the vignettes: 1 at program start; 0 no story picture due; 1-3 the
// opening pictures; 4-7 the closing ones; 9 the story is finished.
extern int storyStage;
// The keepsake the player plays next: its location code ("UNK" for a new
// game) and round (0 for a new game). The attic's console and the
// scrapbook's keepsakes choose it; neither is saved.
extern std::string selectedLocation;
extern int selectedRound;
// A selection changed: the attic's next frame redraws its slots.
extern bool refreshSlotsPending;
// A round was started while the scrapbook was open: the attic does not
// re-select its keepsake when the book closes.
extern bool roundFromScrapbook;
// The scrapbook's pages (1-12 the locations, 13 the appendix): the page to
// show, the one shown before, and the smaller and larger of the two at the
// last page display. A story round won makes its location the page, a
// bonus game's end the appendix. Alive for the run, never saved.
extern int scrapbookPage;
extern int scrapbookPreviousPage;
extern int scrapbookLowPage;
extern int scrapbookHighPage;

// The hub between rounds: sixteen keepsake containers painted into the
// room, opened one after the other with a key; the console below shows
// the four keepsake slots of the current container, the selected
// keepsake's location and round, and the play, replay, bonus and scrapbook
// buttons. Every round starts through startRound. A new attic is made for
// each visit (it leaves the scene manager when hidden) and rebuilds its
// picture from the current player. Choreography is done by the game's Lua
// functions, which answer with messages to handleMessage.
class SceneAttic : public SceneNookery5, public iKeepsakeOwner {
public:
    class _Factory : public Vantor::NodeFactory<SceneAttic> {};

    // Modes: 0 blitz, 1-4 the bonus games, 5 a story round.
    static constexpr int kStoryMode = 5;
    static constexpr int kSlots = 4;
    static constexpr int kContainers = 16;
    // How long the book's resources may take to load before it opens
    // anyway (logged).
    static constexpr int kScrapbookLoadLimitMs = 5000;

    // The container display states.
    enum ContainerLook { kLocked = 0, kClosed = 1, kOpen = 2, kDone = 3 };

    SceneAttic();
    ~SceneAttic() override;

    // The attic behind a node (the current scene, a scene found by name):
    // null unless the node's class record is "SceneAttic".
    static SceneAttic* fromNode(Vantor::GameNode* node);
    // The scene manager's current scene (during a transition the scene
    // entered) when it is the attic.
    static SceneAttic* current();
    // The scene "SCENE_ATTIC" of the scene manager when it is the attic.
    static SceneAttic* named();

    void readProperties(const Vantor::PropertyNode* node) override;
    void onShow() override;
    void onHide() override;
    void update(int elapsedMs) override;
    // The messages of the scripts, the tutorials and the console; any
    // other name is ignored.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    // Pointer tracking, the key and the container highlight; never consumes.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    // The key on its container, the bonus button's shortcut; any other
    // press is left to whoever is below.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // Starting a round (static: the blitz menu, the rounds' replay and the
    // vignettes call them without an attic). A code outside the sixteen
    // starts nothing (logged); false then.
    static bool startRound(const std::string& locationCode, int round, int mode);
    static bool startRoundLater(const std::string& locationCode, int mode);
    // The current container's bonus game: its fifth keepsake id.
    bool startBonusRound();
    static void preloadRoundSections(const std::string& locationCode);
    static void unloadOtherRoundSections(const std::string& locationCode);

    // The console: kind 0 play, 2 bonus due, 3 replay (the book selected a
    // keepsake), 4 the book is open (replay shown disabled, scrapbook
    // button hidden).
    void updateConsoleButtons(int kind);
    // Called by the book as it closes: flag false when the console's
    // scrapbook button is not to be updated.
    void onScrapbookClosed(bool flag);
    void hideDarkOverlay();
    void openScrapbook();
    void onScrapbookButton();
    void onPlayButton();
    void onKeepsakeButton(Vantor::Button* button);
    void onMainMenu();
    void setSlotButtonsEnabled(bool on);

    // iKeepsakeOwner
    bool isScrapbookButtonShown() const override;
    void rolloverKeepsake(bool passive, bool entering, int index) override;

    // Progress (from the current player).
    void updateProgress();
    void prepareProgress();
    void computeContainerStates();
    void applyContainerStates();
    void advanceToOpenContainer();
    void settleOnCompleteContainer();
    void loadSlotScores();
    int countEarned() const;
    int countEarnedTotal() const;
    bool isKeepsakeEarned(const std::string& id) const;

    // The slots and titles.
    void buildKeepsakeSlots();
    void placeSlotNodes();
    void hideSlotKeepsakes();
    void orderSlotNodes();
    void selectKeepsake();
    void showKeepsakes();
    void showKeepsake(int slot);
    void showSelectedKeepsake();
    void updateTitleTexts();
    void hideTitles();
    void fadeInTitles();
    void fadeOutTitles();
    void refreshTitles();

    // Containers, key and flights.
    void openContainer();
    void highlightContainer(int index);
    void sparkleNextContainer();
    void stopSparkles();
    void showBonusKey();
    void sendKeepsakesToSlots();
    void placeFlyingKeepsake();
    void sendKeepsakeToScrapbook();
    void fadeOutSlot(int slot);

    // What the tests and the book look at.
    int nextStep() const { return m_nextStep; }
    int containerState(int index) const { return m_containerState.at(static_cast<std::size_t>(index)); }
    float slotScore(int slot) const { return m_slotScores.at(static_cast<std::size_t>(slot)); }
    bool consoleReady() const { return m_consoleReady; }
    bool scrapbookOpen() const { return m_scrapbookOpen; }
    bool flightPending() const { return m_flightPending; }
    bool firstKeepsakeShown() const { return m_firstKeepsakeShown; }
    int titleDirection() const { return m_titleDirection; }
    const std::string& keepsakeId(int container, int entry) const;
    Vantor::Dialog* scrapbook() const { return m_scrapbook.get(); }
    KeepsakeContainer* container(int index) const { return m_containers.at(static_cast<std::size_t>(index)).get(); }
    KeepsakeContainer* outline(int index) const { return m_outlines.at(static_cast<std::size_t>(index)).get(); }
    Vantor::Sprite* lock(int index) const { return m_locks.at(static_cast<std::size_t>(index)).get(); }
    Keepsake* slotKeepsake(int slot) const { return m_slotKeepsakes.at(static_cast<std::size_t>(slot)).get(); }
    Keepsake* slotStar(int slot) const { return m_slotStars.at(static_cast<std::size_t>(slot)).get(); }
    Keepsake* flyingKeepsake() const { return m_flyingKeepsake.get(); }
    Vantor::Button* smallButton(int slot) const { return m_smallButtons.at(static_cast<std::size_t>(slot)).get(); }
    Vantor::Button* bigButton(int slot) const { return m_bigButtons.at(static_cast<std::size_t>(slot)).get(); }
    Vantor::Button* scrapbookButton() const { return m_scrapbookButton.get(); }
    Vantor::Button* playButton() const { return m_playButton.get(); }
    Vantor::Button* replayButton() const { return m_replayButton.get(); }
    Vantor::Button* bonusButton() const { return m_bonusButton.get(); }
    Vantor::Sprite* darkOverlay() const { return m_darkOverlay.get(); }
    Vantor::Sprite* bonusKey() const { return m_bonusKey.get(); }
    Vantor::Label* titleLabel() const { return m_titleLabel.get(); }
    Vantor::Label* roundLabel() const { return m_roundLabel.get(); }
    Vantor::Sprite* titleSeparator() const { return m_titleSeparator.get(); }

private:
    // Slot positions not read yet.
    static constexpr float kUnreadSlot = 900.0f;
    // A closed current container while the key waits to open it.
    static constexpr float kKeyWaitingAlpha = 0.2f;
    static constexpr float kOutlineRestAlpha = 0.02f;
    static constexpr int kHighlightMs = 300;
    static constexpr int kUnhighlightMs = 150;
    // The stream flags of the attic's music.
    static constexpr int kMusicStreamFlags = nookery_shared::kLoopedStream;

    Nookery5Player* player() const;
    // "CURRENT_CONTAINER", kept within 1-16.
    int currentContainer() const;
    int atticState() const;
    void setAtticState(int state);
    // The container's key of pictures and layout: its number, "_" and name.
    std::string containerKey(int n) const;
    void recomputeNextStep();
    bool isFirstVisit() const;
    bool allFourEarned(int container) const;
    // The current container's four keepsakes earned and its bonus game not
    // won yet (the next container neither opened nor won).
    bool bonusGameDue() const;
    void loadNames();
    void buildDarkOverlay();
    void buildConsoleButtons();
    void buildContainers();
    void buildTitles();
    void enterFinished();
    void enterStory();
    void dropBonusKey();
    void sparkleContainer(int index);
    void sparkleBonusButton();
    void updateAtticConsoleButtons();
    void offerBonusGame();
    void closingConsoleRule(int kind);
    void startStartTutorial();
    void openTutorial(const std::string& messageKey, const std::string& command);
    // Slot nodes go behind the dark overlay while it is up, else on top.
    void raiseSlotNode(Vantor::GameNode* node);
    void fadeTo(Vantor::Sprite* sprite, float alpha, int ms);
    // Up to the rollover size and back.
    void pulse(Vantor::Sprite* sprite, const char* groupName, float from);
    static void showButton(Vantor::Button* button, bool visible, bool enabled);

    Vantor::SmartPtr<Vantor::SoundNode> m_rolloverSound;
    int m_nextStep = 1;
    Vantor::MouseCursorCounter m_hoverCursor;
    bool m_hoverCursorHeld = false;
    int m_hoveredContainer = -1;
    int m_titleDirection = 0;
    bool m_scrapbookHovered = false;
    bool m_scrapbookOpen = false;
    bool m_consoleReady = false;
    bool m_scrapbookClosing = false;
    std::array<float, kSlots> m_slotScores{};
    std::array<int, kContainers> m_containerState;
    Vantor::Point_t<float> m_pointer{};
    Vantor::Point_t<float> m_containerCentre{800.0f, 600.0f};
    std::array<Vantor::Point_t<float>, kSlots> m_slotPositions;
    Vantor::SmartPtr<Vantor::SoundNode> m_sparkleSound;
    Vantor::SmartPtr<Vantor::Dialog> m_scrapbook;
    std::array<Vantor::SmartPtr<KeepsakeContainer>, kContainers> m_containers;
    std::array<Vantor::SmartPtr<KeepsakeContainer>, kContainers> m_outlines;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kContainers> m_locks;
    std::array<Vantor::SmartPtr<Keepsake>, kSlots> m_slotKeepsakes;
    Vantor::SmartPtr<Keepsake> m_flyingKeepsake;
    std::array<Vantor::SmartPtr<Keepsake>, kSlots> m_slotStars;
    std::array<Vantor::SmartPtr<Vantor::Button>, kSlots> m_smallButtons;
    std::array<Vantor::SmartPtr<Vantor::Button>, kSlots> m_bigButtons;
    Vantor::SmartPtr<Vantor::Button> m_scrapbookButton;
    Vantor::SmartPtr<Vantor::Button> m_playButton;
    Vantor::SmartPtr<Vantor::Button> m_replayButton;
    Vantor::SmartPtr<Vantor::Button> m_bonusButton;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, 2> m_sparkles;
    Vantor::SmartPtr<Vantor::Sprite> m_darkOverlay;
    KeepsakeIds m_keepsakeIds;
    std::array<std::string, kContainers> m_containerNames;
    Vantor::SmartPtr<Vantor::Label> m_titleLabel;
    Vantor::SmartPtr<Vantor::Sprite> m_titleSeparator;
    Vantor::SmartPtr<Vantor::Label> m_roundLabel;
    Vantor::SmartPtr<Vantor::Sprite> m_bonusKey;
    bool m_flightPending = false;
    bool m_firstKeepsakeShown = false;
    Vantor::SmartPtr<DialogMedium> m_tutorial;
};

} // namespace nookery5
