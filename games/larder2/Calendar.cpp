#include "games/larder2/Calendar.h"

#include "games/larder2/CompletionNotice.h"
#include "games/larder2/Larder2Canvas.h"
#include "games/larder2/ProgressRecord.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/ButtonMixin.h"
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Event.h"

#include <algorithm>
#include <cstdio>

namespace larder2 {

Calendar::CalendarClass calendarClass;

namespace {

constexpr int32_t kClickSound = 51;
constexpr int32_t kArrowLeftSound = 48;
constexpr int32_t kArrowRightSound = 49;
constexpr int32_t kUnlockSound = 56;
constexpr int32_t kCircleSound = 58;

// The doodle of a page: its frame and the slot it sits by.
struct Doodle {
    int32_t page;
    int32_t frame;
    int32_t slot;
};
constexpr Doodle kDoodles[] = {{1, 8, 3}, {3, 2, 2}, {5, 6, 4}, {6, 4, 0}, {9, 5, 3}, {11, 7, 4}};

lang::String dayButtonName(int32_t shop, int32_t day) { return lang::String("buttonshop") + shop + "_" + day; }

} // namespace

Calendar::Calendar() : DialogSprite(true) {}

Calendar::~Calendar() { clearPage(); }

bool Calendar::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Calendar") || DialogSprite::isInstanceOf(className);
}

void Calendar::setNameTable(sprite::DataLoader* loader)
{
    DialogSprite::setNameTable(loader);
    plan.read(loader->numbers.data(), loader->numbers.length(), "Larder2");
    if (sprite::SpriteBase* marker = sprite("marker_idle")) {
        markerDx = marker->x() - plan.slotX[0];
        markerDy = marker->y() - plan.slotY[0];
    }
    for (int32_t s = 1; s <= kShopKinds; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    showChild("stars", false);
}

// Small helpers over the children, each skipping a child the data lacks.

void Calendar::enableChild(const char* childName, bool on)
{
    sprite::SpriteBase* child = sprite(childName);
    if (sprite::ButtonMixin* b = child ? sprite::ButtonMixin::of(child) : nullptr)
        b->enable(on);
}

void Calendar::showChild(const char* childName, bool shown)
{
    if (sprite::SpriteBase* child = sprite(childName))
        child->setVisible(shown);
}

void Calendar::placeChild(const char* childName, int32_t px, int32_t py)
{
    if (sprite::SpriteBase* child = sprite(childName))
        child->setPosition(px, py);
}

void Calendar::showFrame(const char* childName, int32_t frame)
{
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(sprite(childName)))
        anim->setFrame(frame);
}

void Calendar::schedule(int32_t count, const char* command, uint32_t flags)
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        canvas->scheduleAction(count, command, flags, this, this);
}

void Calendar::playSound(int32_t index)
{
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        canvas->playSound(index);
}

// Terms of the record.

larder_shared::CalendarStanding Calendar::standing() const { return larder_shared::calendarStandingOf(*record); }

bool Calendar::isReached(int32_t onPage, int32_t slot) const
{
    return record && plan.isReached(standing(), onPage, slot);
}

int32_t Calendar::shopAt(int32_t onPage, int32_t slot) const { return plan.shopAt(onPage, slot); }

int32_t Calendar::dayNumber(int32_t onPage, int32_t slot) const { return plan.dayNumber(onPage, slot); }

// Showing a page.

void Calendar::refresh(ProgressRecord* progress)
{
    record = progress;
    if (!record)
        return;
    page = record->pageReached;
    selectedSlot = record->slotReached;
}

void Calendar::setVisible(bool flag)
{
    if (flag && record) {
        showChild("blackdrop", false);
        page = record->pageReached;
        selectedSlot = record->slotReached;
        setPage(record->pageReached);
    }
    DialogSprite::setVisible(flag);
}

void Calendar::clearPage()
{
    for (sprite::SpriteBase** list : {dayButtons, stars})
        for (int32_t i = 0; i < kSlots; ++i)
            if (list[i]) {
                removeSprite(list[i]);
                lang::release(list[i]);
            }
}

void Calendar::placeDayButton(int32_t slot, int32_t shop, sprite::SpriteBase*& below)
{
    sprite::SpriteBase* templ = sprite(lang::String("buttonshop") + shop);
    if (!templ)
        return;
    const int32_t day = dayNumber(page, slot);
    sprite::SpriteBase* button = templ->clone();
    addNamedSpriteBelow(dayButtonName(shop, day), button, below);
    below = button;
    dayButtons[slot] = button;
    button->setPosition(plan.slotX[slot], plan.slotY[slot]);
    sprite::ButtonMixin* mixin = sprite::ButtonMixin::of(button);
    const larder_shared::CalendarStanding s = standing();
    if (plan.isDue(s, shop, record->markerPage, record->markerSlot) && !s.isOpen(shop)) {
        button->setVisible(true);
        button->setAlphaDestination(0, 1, false);
        pendingUnlock = shop;
        return;
    }
    if (!plan.showsButton(s, shop)) {
        button->setVisible(false);
        return;
    }
    button->setAlphaBalance(128);
    button->setVisible(true);
    if (mixin)
        mixin->enable(plan.isReached(s, page, slot));
    const int32_t starFrame = plan.starFrame(s, page, slot);
    sprite::SpriteBase* starTemplate = sprite("stars");
    if (starFrame < 0 || !starTemplate)
        return;
    sprite::SpriteBase* star = starTemplate->clone();
    addNamedSpriteBelow("", star, sprite("CalendarTabs"));
    stars[slot] = star;
    star->setPosition(plan.slotX[slot] + 135, plan.slotY[slot] + 74);
    if (auto* anim = dynamic_cast<sprite::AnimateSprite*>(star))
        anim->setFrame(starFrame);
    star->setVisible(true);
}

void Calendar::setPage(int32_t newPage)
{
    if (!record)
        return;
    pendingUnlock = -1;
    page = std::min(newPage, kPages);
    enableChild("arrow_left", page > 1);
    if (page >= record->pageReached) {
        page = record->pageReached;
        enableChild("arrow_right", false);
    } else {
        enableChild("arrow_right", true);
    }
    clearPage();
    for (const char* hidden :
         {"doodle_strip", "marker_idle", "marker_circle", "marker_loop", "marker_hop", "play_button", "replaybtn",
          "upgradebtn", "week_numbers", "notes_itemNumbers", "notes_days", "notes_shops", "ItemsFound"})
        showChild(hidden, false);
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"})
        enableChild(button, false);
    showNotes(record->markerPage, record->markerSlot);
    for (int32_t s = 1; s <= kShopKinds; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    for (const Doodle& d : kDoodles)
        if (d.page == page) {
            showFrame("doodle_strip", d.frame);
            placeChild("doodle_strip", plan.slotX[d.slot] + 10, plan.slotY[d.slot] + 10);
            showChild("doodle_strip", true);
        }
    showFrame("CalendarTabs", page - 1);
    showFrame("week_numbers", page - 1);
    showChild("week_numbers", true);

    sprite::SpriteBase* below = sprite("marker_circle");
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (const int32_t shop = shopAt(page, slot))
            placeDayButton(slot, shop, below);

    if (page == record->pageReached) {
        selectedSlot = record->slotReached;
    } else {
        selectedSlot = -1;
        for (int32_t slot = 0; slot < kSlots && selectedSlot < 0; ++slot) {
            sprite::ButtonMixin* b = dayButtons[slot] ? sprite::ButtonMixin::of(dayButtons[slot]) : nullptr;
            if (b && b->state != sprite::ButtonMixin::disabled && dayButtons[slot]->isVisible())
                selectedSlot = slot;
        }
    }
    updateButtons(false);
    if (pendingUnlock < 0)
        pendingUnlock = plan.dueShop(standing(), record->markerPage, record->markerSlot);
    if (pendingUnlock < 0) {
        selectSlot(selectedSlot, true);
        record->markerPage = int16_t(page);
    } else {
        schedule(1, "doShopUnlock", Larder2Canvas::inSeconds);
    }
}

// The unlock announcement.

void Calendar::showUnlock()
{
    if (!record || pendingUnlock < 1)
        return;
    showChild("blackdrop", true);
    record->shopOpen[pendingUnlock - 1] = 1;
    Larder2Canvas* canvas = Larder2Canvas::instance();
    sprite::DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog) {
        std::fprintf(stderr, "Larder2: no ShopUnlockDlg; the opening of shop %d goes unannounced\n", pendingUnlock);
        return;
    }
    if (sprite::SpriteBase* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(false);
    int32_t announced = pendingUnlock;
    if (pendingUnlock == Larder2Canvas::kUpgradeModeShop) {
        record->shopOpen[11] = 1;
        announced = 12;
    }
    if (auto* text = dynamic_cast<sprite::NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString((lang::String("SUText") + announced).c_str()));
    if (auto* icon = dynamic_cast<sprite::AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(announced - 1);
    // On top of the calendar, where its button takes the press.
    canvas->bringToFront("ShopUnlockDlg", dialog, -1);
    dialog->setVisible(true);
}

int32_t Calendar::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    if (!pending.equalsIgnoreCase("SUContinue"))
        return 0;
    playSound(kClickSound);
    if (Larder2Canvas* canvas = Larder2Canvas::instance())
        if (canvas->shopUnlockDialog)
            canvas->shopUnlockDialog->setVisible(false);
    showChild("blackdrop", false);
    bool onPage = false;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (shopAt(page, slot) != pendingUnlock || !dayButtons[slot])
            continue;
        sprite::SpriteBase* button = dayButtons[slot];
        button->setVisible(true);
        button->setAlphaDestination(128, 15, false);
        notifyOnCompletion(button, this, "doSetSelectedDay");
        playSound(kUnlockSound);
        if (sprite::ButtonMixin* b = sprite::ButtonMixin::of(button))
            b->enable(isReached(page, slot));
        onPage = true;
        break;
    }
    pendingUnlock = -1;
    if (!onPage)
        schedule(1, "doSetSelectedDay", 0);
    return 0;
}

// The marker.

void Calendar::setSelectedDay()
{
    selectSlot(selectedSlot, true);
    if (record)
        record->markerPage = int16_t(page);
}

void Calendar::selectSlot(int32_t slot, bool animate)
{
    if (slot < 0 || slot >= kSlots || !record)
        return;
    selectedSlot = slot;
    sprite::SpriteBase* hop = sprite("marker_hop");
    if (!animate) {
        if (hop)
            hop->setPosition(plan.slotX[slot] + markerDx, plan.slotY[slot] + markerDy);
        finishSelect();
        return;
    }
    if (hop) {
        const int32_t from = page == record->markerPage ? record->markerSlot : slot;
        hop->setPosition(plan.slotX[from] + markerDx, plan.slotY[from] + markerDy);
        hop->setVisible(true);
    }
    if (page == record->pageReached && slot == record->slotReached)
        hopMarker(slot, record->markerSlot);
    else
        finishSelect();
}

void Calendar::hopMarker(int32_t toSlot, int32_t fromSlot)
{
    sprite::SpriteBase* hop = sprite("marker_hop");
    if (toSlot == fromSlot || !hop) {
        schedule(1, "drawCircleAnim", 0);
        return;
    }
    hop->setDestination(plan.circleX[toSlot] + 70, plan.circleY[toSlot] - 120, 24);
    notifyOnCompletion(hop, this, "drawCircleAnim");
}

void Calendar::drawCircle()
{
    showChild("marker_hop", false);
    auto* loop = dynamic_cast<sprite::AnimateSprite*>(sprite("marker_loop"));
    if (!loop || selectedSlot < 0) {
        finishSelect();
        return;
    }
    loop->setPosition(plan.circleX[selectedSlot] - 38, plan.circleY[selectedSlot] - 93);
    playSound(kCircleSound);
    if (dayButtons[selectedSlot])
        insertSpriteBelow(loop, dayButtons[selectedSlot]);
    loop->setFrame(0);
    loop->setVisible(true);
    loop->playAnimation(0, -1, 0, 1, false, 1);
    notifyOnCompletion(loop, this, "finishSettingSelectedDay");
}

void Calendar::finishSelect()
{
    if (!record || selectedSlot < 0)
        return;
    record->markerSlot = int16_t(selectedSlot);
    showNotes(page, selectedSlot);
    if (sprite::SpriteBase* circle = sprite("marker_circle")) {
        if (page == record->pageReached) {
            circle->setPosition(plan.circleX[record->slotReached], plan.circleY[record->slotReached]);
            const int32_t alpha = selectedSlot == record->slotReached ? 128 : 48;
            circle->setColorBalance(alpha, 128, 128, 128);
            circle->setVisible(true);
        } else {
            circle->setVisible(false);
        }
    }
    auto* idle = dynamic_cast<sprite::AnimateSprite*>(sprite("marker_idle"));
    sprite::SpriteBase* hop = sprite("marker_hop");
    if (idle) {
        if (hop)
            idle->setPosition(hop->x(), hop->y());
        idle->setFrame(0);
        idle->setVisible(true);
        idle->setDestination(plan.slotX[selectedSlot] + markerDx, plan.slotY[selectedSlot] + markerDy, 12);
    }
    showChild("marker_hop", false);
    showChild("marker_loop", false);
    updateButtons(true);
}

void Calendar::showNotes(int32_t onPage, int32_t slot)
{
    if (!record)
        return;
    showFrame("notes_days", slot);
    showChild("notes_days", true);
    const int32_t shop = shopAt(onPage, slot);
    if (shop > 0) {
        showFrame("notes_shops", shop - 1);
        showChild("notes_shops", true);
    }
    const int32_t best = plan.bestShown(standing(), onPage, slot);
    showFrame("notes_itemNumbers", best);
    showChild("notes_itemNumbers", best != 0);
    showChild("ItemsFound", best != 0);
}

void Calendar::updateButtons(bool enable)
{
    if (!record || selectedSlot < 0)
        return;
    const char* chosen = plan.dayButton(standing(), page, selectedSlot);
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"}) {
        const bool isChosen = lang::String(button).equals(chosen);
        showChild(button, isChosen);
        if (isChosen)
            enableChild(button, enable);
    }
    enableChild("menu_button", enable);
}

// Input and commands.

int32_t Calendar::mousePressed(window::Event* e)
{
    m_renameFrom = lang::String();
    m_renameTo = lang::String();
    if (!hittest(e->x, e->y))
        return 3;
    const int32_t result = DialogSprite::mousePressed(e);
    // A button fires on its press (the command is set now) or arms itself
    // for its release.
    const lang::String armed = result == 1 && armedName.isEmpty() ? command : armedName;
    if (!record || pendingUnlock >= 0 || record->markerSlot != selectedSlot || armed.isEmpty())
        return result;
    auto enterSelected = [&] {
        sprite::SpriteBase* button = selectedSlot >= 0 ? dayButtons[selectedSlot] : nullptr;
        sprite::ButtonMixin* b = button ? sprite::ButtonMixin::of(button) : nullptr;
        if (!b || b->state == sprite::ButtonMixin::disabled)
            return false;
        const int32_t shop = shopAt(page, selectedSlot);
        m_renameFrom = armed;
        m_renameTo = lang::String("EnterShop") + shop + "_" + dayNumber(page, selectedSlot);
        if (command.equals(armed))
            command = m_renameTo;
        return true;
    };
    if (armed.equalsIgnoreCase("play_button") || armed.equalsIgnoreCase("replaybtn")
        || armed.equalsIgnoreCase("upgradebtn")) {
        if (enterSelected())
            playSound(kClickSound);
    } else if (armed.startsWith("buttonshop")) {
        playSound(kClickSound);
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            if (dayButtons[slot] != sprite(armed))
                continue;
            if (slot == selectedSlot)
                enterSelected();
            else
                selectSlot(slot, false);
            break;
        }
    } else if (armed.equalsIgnoreCase("arrow_left") || armed.equalsIgnoreCase("arrow_right")) {
        const bool left = armed.equalsIgnoreCase("arrow_left");
        playSound(left ? kArrowLeftSound : kArrowRightSound);
        selectedSlot = 0;
        record->markerSlot = 0;
        setPage(left ? page - 1 : page + 1);
    }
    return result;
}

int32_t Calendar::mouseReleased(window::Event* e)
{
    const int32_t result = DialogSprite::mouseReleased(e);
    if (result == 1 && !m_renameFrom.isEmpty() && command.equals(m_renameFrom))
        command = m_renameTo;
    m_renameFrom = lang::String();
    m_renameTo = lang::String();
    return result;
}

void Calendar::handleAction(lang::Object*, const lang::String& command)
{
    if (command.equalsIgnoreCase("doShopUnlock"))
        showUnlock();
    else if (command.equalsIgnoreCase("drawCircleAnim"))
        drawCircle();
    else if (command.equalsIgnoreCase("doSetSelectedDay"))
        setSelectedDay();
}

bool Calendar::receive(window::Event* event)
{
    auto* text = event && event->source && event->source->isInstanceOf("String")
        ? static_cast<lang::String*>(event->source)
        : nullptr;
    if (!text)
        return false;
    if (text->equalsIgnoreCase("finishSettingSelectedDay"))
        finishSelect();
    else
        handleAction(event->target, *text);
    return true;
}

// Progress.

void Calendar::advanceProgress(int32_t shop, int32_t day)
{
    if (!record || selectedSlot < 0)
        return;
    // After shop 12's upgrade choice the selection follows the day reached.
    if (plan.advance(standing(), page, selectedSlot, shop, day) && shop == Larder2Canvas::kUpgradeModeShop)
        selectedSlot = record->slotReached;
}

} // namespace larder2
