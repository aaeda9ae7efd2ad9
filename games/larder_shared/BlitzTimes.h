#pragma once
#include "games/larder_shared/BestTimesDialog.h"
#include "games/larder_shared/BlitzExchange.h"
#include "games/larder_shared/BlitzScore.h"

#include <array>
#include <memory>
#include <vector>

namespace sprite {
class TextSprite;
}

namespace larder_shared {

class BlitzExchangeThread;
class BlitzProgress;

// The best blitz times of one shop at a time: the local list, gathered
// from every profile in the settings store, or the online list of the
// best-times server. Shop buttons pick the shop, two buttons the list, two
// arrows scroll (held, they repeat), and the player's own new time is lit in
// cycling colours. Larder4 shows the shop's road picture beside the list.
//
// The exchange with the best-times server runs on a thread of its own, one
// request at a time: meanwhile the frames go on and the online list shows no
// rows; in the first step after a request ended, the list shows what the
// server sent, or, when the request failed, what the cache holds (often
// nothing). Hiding the dialog, or destroying it with the game, cancels the
// request and waits for its thread.
class BlitzTimes : public BestTimesDialog {
public:
    class BlitzTimesClass : public lang::ClassOf<BlitzTimes> {
    public:
        BlitzTimesClass() : ClassOf("BlitzTimes") {}
    };

    static constexpr int32_t kRows = 20;
    static constexpr int32_t kRepeatDelay = 10;

    BlitzTimes();
    ~BlitzTimes() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BlitzTimes"; }

    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String& command) override;
    int32_t keyTyped(window::Event*) override { return 0; }
    int32_t mousePressed(window::Event* event) override;
    int32_t mouseReleased(window::Event* event) override;

    // Not owned; the game's canvas sets it once.
    void setProgress(BlitzProgress* blitzProgress);
    void selectShop(int32_t n, bool reload);
    void setMode(bool local);
    void showList(bool onlineList);
    void refreshList(bool reload);
    void buildLocalList();
    void readOnlineReply();
    // After a blitz round: the recorded time, when in range, goes to the
    // server; then the shop's online list, or the local one.
    void showResult();
    void setNewestTime(int32_t time) { newTime = time; }
    // A request to the server is under way or about to start.
    bool waiting() const { return m_running.kind != Request::none || m_next.kind != Request::none; }

    int32_t newTime = -1;
    int32_t animatedShop = -1;
    int32_t shop;
    bool online = false;
    int32_t firstRow = 0;
    int32_t rowTop = 0;
    std::array<int32_t, 3> columnX{};
    std::array<sprite::TextSprite*, 3 * kRows> cells{};
    std::vector<BlitzScore> entries;
    int32_t highlightRow = -1;
    int32_t highlightRank = -1;
    bool arrowHeld = false;
    int32_t repeatDelay = 0;
    // The exchange thread's while a request runs, the canvas thread's
    // otherwise.
    std::unique_ptr<BlitzExchange> exchange;

private:
    // One exchange with the server: a shop's list (which first sends a
    // pending submission again), or a submission.
    struct Request {
        enum Kind { none, list, submission };
        Kind kind = none;
        int32_t shop = 0;
        lang::String player;
        int32_t score = 0;
        int32_t digits = 0;

        static Request listOf(int32_t shop)
        {
            Request r;
            r.kind = list;
            r.shop = shop;
            return r;
        }
    };

    void startRequest();
    void requestEnded(Request ended);
    void stopRequest();

    const BlitzTable& table() const;
    void fadeInShopPicture(int32_t n);
    void playShopIntro(int32_t n);
    void scrollBy(int32_t rows);
    bool isAvailable(int32_t n) const;

    BlitzProgress* m_progress = nullptr;
    BlitzExchangeThread* m_exchangeThread;
    Request m_running;
    Request m_next;
    bool m_heldUp = false;
    bool m_noRowsLogged = false;
};

} // namespace larder_shared
