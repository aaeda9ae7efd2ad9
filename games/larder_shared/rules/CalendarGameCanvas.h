#pragma once
#include "games/larder_shared/rules/CalendarCanvasFlow.h"
#include "games/larder_shared/rules/ProfileStore.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/User.h"

#include <cstdint>
#include <memory>

namespace larder_shared {

// The part of a calendar game's canvas (Larder, Larder2) that both sprite
// layers take alike, through members of the same names: the current
// profile's record (made, loaded, saved, made current), the choice of the
// profile at the main menu, the main menu, calendar and shop day it shows,
// the screen switch under the canvas's lock, and the shop day's menu's way
// out of the day.
//
// Layer gives the types Base (the canvas class of the game's sprite layer),
// Canvas (the game's canvas, derived from this: its profileName, click,
// miniMenu, setChildShown and fadeOutSound; it befriends this class),
// Record, MainMenu, Calendar and Shop, and the functions store (the
// canvas's settings store, or null) and showRecord (the calendar takes the
// record).
//
// A game's canvas header declares the instantiation for its layer extern
// and its source defines it.
template <class Layer>
class CalendarGameCanvas : public Layer::Base, public CalendarCanvasFlow {
public:
    using Record = typename Layer::Record;

    template <class... BaseArgs>
    explicit CalendarGameCanvas(const CalendarCanvasGame& game, BaseArgs... baseArgs)
        : Layer::Base(baseArgs...), CalendarCanvasFlow(game), m_record(std::make_unique<Record>())
    {
    }

    Record& record() { return *m_record; }
    void newProgress() { m_record = std::make_unique<Record>(); }
    void saveProgress() override
    {
        if (sprite::User* store = Layer::store(*this))
            ProfileStore(store).save(self().profileName, *m_record);
    }

    // The last profile used ("MRUHSNAME") is loaded and greeted; with none
    // the player is asked for the first.
    void chooseProfile()
    {
        sprite::User* store = Layer::store(*this);
        self().profileName = store ? store->getString("MRUHSNAME", "") : lang::String();
        if (self().profileName.isEmpty()) {
            askFirstProfile();
            return;
        }
        if (store)
            ProfileStore(store).loadOrKeepAside(self().profileName, *m_record);
        showWelcome();
    }
    // The main menu greets the current profile.
    virtual void showWelcome() = 0;

    void setScreen(int32_t type)
    {
        lang::ObjectLock lock(this, true);
        switchScreen(type);
    }

    typename Layer::MainMenu* mainMenu = nullptr;
    typename Layer::Calendar* calendar = nullptr;
    typename Layer::Shop* currentShop = nullptr;

protected:
    // Makes the profile current on a fresh record and greets it. A stored
    // value too short to load is kept aside before the fresh record takes
    // its place.
    void useProfile(const lang::String& profile)
    {
        self().profileName = profile;
        newProgress();
        if (sprite::User* store = Layer::store(*this))
            ProfileStore(store).makeCurrent(profile, *m_record);
        showWelcome();
    }
    // The profile prompt asks for the first profile over the main menu.
    virtual void askFirstProfile() = 0;

    void fadeOutLoop(int32_t index, int32_t steps) override { self().fadeOutSound(index, steps); }
    bool mainMenuShown() override { return mainMenu && mainMenu->isVisible(); }
    void pauseShopDay() override
    {
        if (currentShop)
            currentShop->setPaused(true);
    }
    void hideShop() override
    {
        if (currentShop)
            currentShop->setVisible(false);
        currentShop = nullptr;
    }
    void showMainMenu() override
    {
        if (mainMenu) {
            mainMenu->setRecord(m_record.get());
            mainMenu->setVisible(true);
        }
    }
    void showCalendar() override
    {
        if (calendar) {
            Layer::showRecord(*calendar, m_record.get());
            calendar->setVisible(true);
        }
    }
    int32_t bestServed(int32_t shopNumber, int32_t dayNumber) override { return m_record->best(shopNumber, dayNumber); }
    void advanceCalendar() override
    {
        if (calendar) {
            Layer::showRecord(*calendar, m_record.get());
            calendar->advanceProgress(shop, day);
        }
    }
    void leaveShopDay() override
    {
        auto& canvas = self();
        canvas.click();
        if (canvas.miniMenu)
            canvas.miniMenu->setVisible(false);
        if (currentShop) {
            canvas.setChildShown(currentShop, "pauseScreen", false);
            currentShop->endDay(true);
        }
    }

    std::unique_ptr<Record> m_record;

private:
    typename Layer::Canvas& self() { return static_cast<typename Layer::Canvas&>(*this); }
};

} // namespace larder_shared
