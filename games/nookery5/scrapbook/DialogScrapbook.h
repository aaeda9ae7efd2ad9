#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/Scene.h"
#include "games/nookery5/attic/Keepsake.h"
#include "games/nookery5/dialogs/DialogNookery5.h"
#include "games/nookery5/engine/OneFrameButton.h"
#include "games/nookery5/scrapbook/ScrapbookRules.h"

#include <array>
#include <memory>
#include <string>

namespace nookery5 {

// The scrapbook the attic opens over itself: one page of thirteen at a
// time. Pages 1-12 belong to the round locations (the five keepsakes, a
// star per won round, counters of the tools found there); page 13 is the
// appendix (the bonus keys, the collectables, the trophy room, totals).
// Tabs on both page edges turn to every page whose location has a won
// round. Every page element is shown and hidden through the scripts
// "fadeInOnScrapbook" and "fadeOutOnScrapbook"; the page flip, the title
// and icon of a forward flip and the close button wait for the scripts'
// answers. The attic makes one for each opening; nothing of it outlives
// the opening but the page values. Main thread only.
class DialogScrapbook : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogScrapbook> {};

    static constexpr int kPages = 13;
    static constexpr int kAppendixPage = 13;
    static constexpr int kKeepsakes = 5;
    static constexpr int kCounters = 5;
    static constexpr int kSeparators = 7;
    static constexpr int kSubtitles = 4;
    static constexpr int kBonusKeys = 16;
    static constexpr int kCollectables = 12;
    // Where the attic shows the book: layout positions on the screen are
    // turned into the dialog's by this offset.
    static constexpr float kDialogX = 68.0f;
    static constexpr float kDialogY = 2.0f;

    DialogScrapbook();
    ~DialogScrapbook() override;

    // The dialog's keys, then the close button: hidden and disabled until
    // the script lets it in.
    void readProperties(const Vantor::PropertyNode* node) override;
    // Opens the book at the page won last (or shown last).
    void show() override;
    // The close button let go and disabled, the page cleared, input off.
    void hide() override;
    void handleMessage(const std::string& message, Vantor::GameNode* sender) override;
    // The keepsake under the pointer is highlighted.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    // A click hides the enlarged collectable, or selects a keepsake's round
    // (a second click replays it), or leads to the trophy room.
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // Shows scrapbookPage: with animate, a change of page plays the page
    // turn and lets the scripts flip; without forceRefresh an unchanged
    // page only makes sure that the once-only parts exist.
    void showPage(bool forceRefresh, bool animate);
    // Fades or hides everything of the page shown.
    void clearPage();
    // The command of every tab and tab icon: turns to the page it names.
    static void onTabClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);
    // The delay number of the fade scripts for an element at x.
    int fadeDelay(float x) const;
    void fadeIn(Vantor::GameNode* node);
    void fadeOut(Vantor::GameNode* node);

    // What the page shows, for the attic and the tests.
    int flipDirection() const { return m_flipDirection; }
    int hoveredKeepsake() const { return m_hoveredKeepsake; }
    Vantor::Button* closeButton() const { return m_closeButton.get(); }
    Vantor::Button* rightTab(int page) const { return m_rightTabs[index(page)].get(); }
    Vantor::Button* leftTab(int page) const { return m_leftTabs[index(page)].get(); }
    Vantor::Sprite* tabIcon(int page) const { return m_tabIcons[index(page)].get(); }
    Vantor::Label* titleLabel() const { return m_titleLabel.get(); }
    Vantor::Sprite* pageIcon() const { return m_pageIcon.get(); }
    Vantor::Sprite* pageFlipSprite() const { return m_pageFlip.get(); }
    Keepsake* keepsake(int slot) const { return m_keepsakes[index(slot)].get(); }
    Keepsake* silhouette(int slot) const { return m_silhouettes[index(slot)].get(); }
    Vantor::Sprite* completionStar(int slot) const { return m_stars[index(slot)].get(); }
    // Counter n (1 hints, 2 thermometers, 3 cameras, 4 exploding cans,
    // 5 picture frame): its count and its total.
    Vantor::Label* counterCount(int counter) const { return m_counterLabels[2 * index(counter)].get(); }
    Vantor::Label* counterTotal(int counter) const { return m_counterLabels[2 * index(counter) + 1].get(); }
    Vantor::Sprite* bonusKey(int key) const { return m_bonusKeys[index(key)].get(); }
    Vantor::OneFrameButton* collectableButton(int n) const { return m_collectableButtons[index(n)].get(); }
    Vantor::OneFrameButton* trophyRoomButton() const { return m_trophyRoomButton.get(); }
    Vantor::Sprite* zoomedCollectable() const { return m_zoomedCollectable.get(); }
    Vantor::Label* appendixSubtitle(int section) const { return m_subtitles[index(section)].get(); }
    Vantor::GameNode* pageSeparator(int i) const { return m_separators[static_cast<std::size_t>(i)].get(); }

private:
    static std::size_t index(int number) { return static_cast<std::size_t>(number - 1); }

    // Stacking: just beneath or just over the flip sprite, or on top of all.
    void placeBelowFlip(Vantor::GameNode* node);
    void placeAboveFlip(Vantor::GameNode* node);
    void bringToTop(Vantor::GameNode* node);
    void close(const ScrapbookClose& closing);
    // Closes the book and takes it off the scene in the same step.
    void leaveScene();

    // Tabs, title and icon.
    void buildTabs();
    void buildTabIcons();
    void bindPageEdges();
    void updateTabs();
    void placeTabIcon(int page);
    void stackTabsAndEdges();
    void ensureTitleLabel();
    void ensurePageIcon();
    void updatePageTitle();
    void updatePageIcon();
    void showDeferredTitle();
    void showDeferredIcon();
    void placeTitleAndIcon();

    // Location pages.
    void readPositions();
    void readRoundResults();
    void buildKeepsakes();
    void buildSilhouettes();
    void buildStars();
    void bindCounters();
    void showKeepsakes();
    void showSilhouettes();
    void fillPageCounters();
    void setCounters(const std::array<int, kCounters>& counts, const std::array<const char*, kCounters>& totals);
    void showCounters();
    void showStars();
    void hideKeepsakes();
    void fadeOutCounters();
    bool clickKeepsake(int slot);

    // The appendix and what every page shares with it.
    void buildBonusKeys();
    void lightBonusKeys();
    void buildCollectableButtons();
    static void onCollectableClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);
    void showZoom(int location);
    void ensureZoomSprite();
    void setUpSubtitles();
    void refreshSubtitles();
    void fillTotals();
    void showTrophyRoomButton();
    static void onTrophyRoomClicked(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);
    void openTrophyRoom();
    void bindSeparators();
    void showSeparators();
    void bindCollectablesNodes();
    void showCollectablesNodes();
    void fadeOutAppendix();

    struct RoundResult {
        bool won = false;
        int score = 0;
    };
    using Positions = std::array<std::array<Vantor::Point_t<float>, kKeepsakes>, 12>;

    Positions m_keepsakePositions{};
    Positions m_starPositions{};
    int m_hoveredKeepsake = -1;
    Vantor::UTF8String m_titleText;
    Vantor::SmartPtr<Vantor::Label> m_titleLabel;
    Vantor::SmartPtr<Vantor::Sprite> m_pageIcon;
    std::array<Vantor::SmartPtr<Vantor::Label>, 2 * kCounters> m_counterLabels;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kCounters> m_ofSprites;
    std::array<Vantor::SmartPtr<Keepsake>, kKeepsakes> m_keepsakes;
    std::array<Vantor::SmartPtr<Keepsake>, kKeepsakes> m_silhouettes;
    std::array<Vantor::SmartPtr<Vantor::GameNode>, kSeparators> m_separators;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kKeepsakes> m_stars;
    // Held like the other nodes here: one that a script removes stays
    // valid, off the screen.
    std::array<Vantor::SmartPtr<Vantor::Button>, kPages> m_rightTabs;
    std::array<Vantor::SmartPtr<Vantor::Button>, kPages> m_leftTabs;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kPages> m_tabIcons;
    Vantor::SmartPtr<Vantor::GameNode> m_pageEdgeLeft;
    Vantor::SmartPtr<Vantor::GameNode> m_pageEdgeRight;
    Vantor::SmartPtr<Vantor::Sprite> m_zoomedCollectable;
    std::array<Vantor::SmartPtr<Vantor::GameNode>, 2> m_collectablesNodes;
    std::array<RoundResult, kKeepsakes> m_roundResults{};
    int m_flipDirection = 1;
    std::array<Vantor::SmartPtr<Vantor::Label>, kSubtitles> m_subtitles;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, kBonusKeys> m_bonusKeys;
    std::array<Vantor::SmartPtr<Vantor::OneFrameButton>, kCollectables> m_collectableButtons;
    Vantor::SmartPtr<Vantor::OneFrameButton> m_trophyRoomButton;
    Vantor::SmartPtr<Vantor::Button> m_closeButton;
    Vantor::SmartPtr<Vantor::Sprite> m_pageFlip;
    // The trophy room asked for by this opening: a press and the release of
    // the trophy-room button request the same scene.
    Vantor::SmartPtr<Vantor::Scene> m_trophyScene;
    bool m_tabsBuilt = false;
    bool m_iconsBuilt = false;
    bool m_edgesBound = false;
    bool m_countersBound = false;
};

} // namespace nookery5
