#pragma once
#include "engine/frame/input/MouseCursorCounter.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scene/Sprite.h"
#include "games/nookery6/screens/ChoreogaphyCoordinates.h"
#include "games/nookery6/screens/SceneNookery6.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nookery6 {

class Nookery6Player;

// The travel map: 16 trip buttons along the top, 16 location brochures of
// which the current trip uses a few, the stars earned, the legend of the
// special items found at the selected location, a dot on a small world map
// and two side panels with the location's pictures. The art and most of the
// motion live in the scene data and in "script/Map.lua"; the map keeps the
// state, decides from the player's progress and the script's answers which
// trip and location are current, calls the script functions that animate
// and starts rounds. It removes itself when hidden, so every visit builds a
// new one.
class SceneMap : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneMap> {};

    static constexpr int kBrochureGroup = 666;
    static constexpr int kArrows = 6;
    // The brochures in hover order: where they overlap, the later one wins.
    static const std::array<int, 16> kBrochureOrder;

    SceneMap();
    ~SceneMap() override;

    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    void onActivated() override;
    void update(int elapsedMs) override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;
    bool onMouseMove(const Vantor::MouseMessageData& at) override;

    // The brochures' "onClick": a checked brochure's command goes to the
    // current scene as a click of it; an unchecked one sends nothing.
    static void onBrochureClicked(Vantor::Switch* brochure);
    // Makes the round scene of location n (1-16) the next scene: mode and
    // round from the map script, or when replaying the player's own, with
    // the slide transition (the default one when replaying). The caller,
    // when given, is removed 750 ms later unless it has gone by then. False
    // (logged, nothing kept) when the location is outside 1-16 or its
    // template gives no round scene.
    static bool startLocationRound(int location, SceneNookery6* caller, bool replay);
    // True when the player's score of (location taken from the name's
    // number before its first "_", round) is 10 or more; false for a name
    // without "_", a location outside 1-16 or a round outside 1-5.
    static bool isRoundDone(const Nookery6Player& player, const std::string& locationName, int round);

    // Trip and location rules.
    void advanceCompletedTrip();
    void selectStartLocation();
    void selectFirstTripLocation();
    void selectTrip(const std::string& message);
    void updateLocations();
    void enableLocationsInSequence();
    void disableBrochures();
    void updateBrochureHighlight();
    void loadCurrentLocationSection();
    void updateBrochureStars();
    void killBrochureStars();
    void updateTripButtons();
    void updateTripButton(int trip, int kind);
    void updateTripStar(Vantor::Sprite* star, int trip);
    void updateSelectedTrip();
    void fadeOutTripHighlight();

    // Starting rounds.
    void chooseLocation(const std::string& message);
    void selectBrochure();
    void launchSelectedRound();
    void backToMainMenu();
    int countEnabledBrochures() const;

    // Presentation.
    void startEntryChoreography();
    void startExitChoreography();
    void updateScrollingName();
    void startArrowScrolling();
    void startFastArrowScrolling();
    void updateLegend();
    void hideLegend();
    void fadeInLegend();
    void fadeOutLegend();
    void updateMapDot();
    void fadeInMapDot();
    void fadeOutMapDot();
    void updateSidePanels();
    void slideInPanels();
    void slideOutPanels();

    // The brochure slid up under the mouse, 0-15; -1 for none.
    int raisedBrochure() const { return m_raisedBrochure; }
    bool startingRound() const { return m_startingRound; }
    const std::string& selectedCommand() const { return m_selectedCommand; }
    int brochureStarsShown() const { return m_brochureStarsShown; }
    bool waitCursorShown() const { return m_waitCursor.raised; }
    const std::vector<Vantor::SmartPtr<Vantor::Switch>>& brochures() const { return m_brochures; }
    const std::vector<Vantor::SmartPtr<Vantor::Switch>>& enabledBrochures() const { return m_enabledBrochures; }
    const std::vector<std::shared_ptr<ChoreogaphyCoordinates>>& choreography() const { return m_choreography; }
    // Trip button kinds as last shown, entry t-1 = trip t (-1 before).
    const std::array<int, 16>& tripKinds() const { return m_tripKinds; }

private:
    // A brochure's command: this and the location's number.
    static constexpr const char* kGoLevel = "GoLevel_";

    std::shared_ptr<Nookery6Player> player() const;
    static void playSound(const char* section, const char* name);

    void setUpScrollingName();
    void setUpPanelsAndButtons();
    void setUpTripButtons();
    void setUpBrochures();
    void setUpLegend();
    void recordChoreographyEntries();
    void startMusic();
    void lowerBrochures();
    void raiseBrochure(int index);
    // The map anew, entered through the default transition: what a failed
    // location start leaves the player with.
    void remakeMap();
    void pushWaitCursor();
    void popWaitCursor();
    // A number taken from a command (1-16); 0, logged, when it is outside.
    static int commandNumber(const std::string& message, const char* what, int number);
    static int numberIn(std::string text, const std::vector<std::string>& cut);

    Vantor::MouseCursorCounter m_waitCursor{4, this};
    int m_raisedBrochure = -1;
    int m_brochureStarsShown = 0;
    bool m_startingRound = false;
    bool m_bonusRoundDue = false;
    std::vector<Vantor::SmartPtr<Vantor::Button>> m_tripButtons;
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> m_tripStars;
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> m_tripNames;
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> m_tripNamesDisabled;
    // Held like the other nodes here: a brochure that a script removes
    // stays valid, off the screen.
    std::vector<Vantor::SmartPtr<Vantor::Switch>> m_brochures;
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> m_brochureStars;
    std::vector<Vantor::SmartPtr<Vantor::Switch>> m_enabledBrochures;
    Vantor::SmartPtr<Vantor::Sprite> m_localizedMapPanel;
    Vantor::SmartPtr<Vantor::Sprite> m_promoPanel;
    Vantor::SmartPtr<Vantor::Sprite> m_brochureHolder;
    Vantor::SmartPtr<Vantor::Button> m_playButton;
    std::vector<float> m_brochureHomeY;
    std::string m_selectedCommand;
    Vantor::SmartPtr<Vantor::Sprite> m_tripHighlight;
    Vantor::SmartPtr<Vantor::Sprite> m_mapDot;
    std::array<Vantor::SmartPtr<Vantor::Label>, 6> m_legendIcons;
    Vantor::SmartPtr<Vantor::Sprite> m_stableBackground;
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> m_scrollSprites;
    std::vector<std::shared_ptr<ChoreogaphyCoordinates>> m_choreography;
    std::array<int, 16> m_tripKinds{};
};

} // namespace nookery6
