#pragma once
#include "engine/frame/core/RefCountable.h"
#include "games/nookery_shared/BestTimesRules.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class Button;
class GameNode;
class HighScoreEntry;
class HighScoreTable;
class Label;
class ModifierBlink;
class OnlineHighscoreInfo;
class OnlineHighscoreRange;
class Scene;
class SharedFactory;
class Sprite;
} // namespace Vantor

namespace nookery_shared {

// What a best-time screen supplies to its list.
class iBestTimesHost {
public:
    virtual ~iBestTimesHost() = default;
    // The local table of a location; null when there is none.
    virtual Vantor::HighScoreTable* bestTimesTable(int location) = 0;
    // Makes the game's score entries from an online page.
    virtual std::shared_ptr<Vantor::SharedFactory> scoreEntryFactory() = 0;
    // Opens the game's question whether own times may be shared; its
    // button sends "SHARE_BLITZ_ONLINE_CONTINUE" with the dialog as sender.
    virtual void askToShare() = 0;
    // Keeps the player's choice in the game's settings ("shareonline").
    virtual void storeShareOnline(bool share) = 0;
};

// The rows of a best-time screen, local or online, for one location at a
// time: twelve rows of rank, name and time, a status text, paging with the
// scroll buttons and the player's agreement to share.
//
// No request holds a frame: the count and the page requests are started
// here and looked at in update(). Only the latest page request is read;
// choosing the local list drops it. The count is asked for each location
// the online list shows, without naming the player until the player has
// agreed to share; a count that arrives late updates the scroll buttons.
class BestTimesList {
public:
    BestTimesList(const BestTimesRules& rules, iBestTimesHost& host);
    ~BestTimesList();
    BestTimesList(const BestTimesList&) = delete;
    BestTimesList& operator=(const BestTimesList&) = delete;

    // Builds the rows and the status text on the scene (as its last
    // children), the status text centred under the title, and finds the
    // scroll buttons ("ScrollUp", "ScrollDown"; a missing one is logged).
    void build(Vantor::Scene& scene, const Vantor::Sprite* title);

    // Shows the list of the current view from the first entry; the scroll
    // buttons start hidden.
    void showFirstPage();
    // The scroll messages: a page up or down, then the list again.
    void scrollUp();
    void scrollDown();
    // Every frame: takes a finished count or page.
    void update();
    // Drops the page request (its reply is never shown) and stops the
    // status text.
    void dropPage();
    // Empties every row and ends the blink, so that no time of the list
    // left stays under the other list's title while its page comes.
    void clearRows();

    // "BUTTON_GLOBAL": true when the online list may open now; otherwise the
    // question is asked and the view stays. Without online scores nothing
    // opens and nothing is asked (logged).
    bool mayShowGlobal();
    // "SHARE_BLITZ_ONLINE_CONTINUE" from the question: keeps its switch's
    // state as the sharing choice. A dialog without the switch leaves the
    // choice as it was (logged). The online list opens either way.
    void takeShareAnswer(Vantor::GameNode* dialog);

    // Time text of a best time: its clock form, or the rules' text for no
    // time (0x7FFFFFFF and above).
    std::string bestTimeText(int64_t milliseconds) const;

    int location = 1;
    bool global = false;
    bool onlineScores = false;
    bool shareOnline = false;
    // Set by a round that ends with a new time at newBestLocation.
    bool newBestTime = false;
    int newBestLocation = -1;

    const BestTimesRules& rules() const { return m_rules; }
    int firstRow() const { return m_firstRow; }
    int globalCount() const { return m_globalCount; }
    int localCount() const { return m_localCount; }
    bool pageRequested() const { return m_page != nullptr; }
    // A count asked for and not yet taken.
    bool countRequested() const { return m_count != nullptr; }
    Vantor::Label* messageLabel() const { return m_message.get(); }
    Vantor::Label* rankLabel(int row) const;
    Vantor::Label* nameLabel(int row) const;
    Vantor::Label* timeLabel(int row) const;
    Vantor::Button* scrollUpButton() const { return m_scrollUp.get(); }
    Vantor::Button* scrollDownButton() const { return m_scrollDown.get(); }
    const std::shared_ptr<Vantor::ModifierBlink>& blink() const { return m_blink; }

private:
    struct Row {
        Vantor::SmartPtr<Vantor::Label> rank;
        Vantor::SmartPtr<Vantor::Label> name;
        Vantor::SmartPtr<Vantor::Label> time;
    };

    Vantor::SmartPtr<Vantor::Label> makeLabel(float x, float y, int align, bool topRight);
    void showCurrent();
    void showLocal();
    void requestPage();
    void requestCount();
    void fillGlobal();
    void fillRow(int row, int64_t place, const Vantor::HighScoreEntry& entry);
    void highlight(int row);
    void showScrollButtons(int count);
    void showMessage(const std::string& key);
    int count() const { return global ? m_globalCount : m_localCount; }

    const BestTimesRules& m_rules;
    iBestTimesHost& m_host;
    Vantor::Scene* m_scene = nullptr; // the screen that owns this list
    std::vector<Row> m_rows;
    Vantor::SmartPtr<Vantor::Label> m_message;
    Vantor::SmartPtr<Vantor::Button> m_scrollUp;
    Vantor::SmartPtr<Vantor::Button> m_scrollDown;
    std::shared_ptr<Vantor::ModifierBlink> m_blink;
    std::shared_ptr<Vantor::OnlineHighscoreRange> m_page;
    std::shared_ptr<Vantor::OnlineHighscoreInfo> m_count;
    int m_countLocation = -1;
    int m_firstRow = 0;
    int m_globalCount = 0;
    int m_localCount = 0;
};

} // namespace nookery_shared
