#include "games/larder/Calendar.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/ProgressRecord.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/NewFontSprite.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/ManifestLoader.h"

#include <algorithm>
#include <cstdio>

namespace larder {

Calendar::CalendarClass calendarClass;

namespace {

using larder_shared::CalendarPlan;
using Flags = sprite::ActionSchedule::Flags;

// A page's decorations: the frame shown and the slot it stands by, -1 for
// none. The day-off note shows at the slot itself, the doodles 10 pixels in.
struct Decoration {
    int32_t page;
    int32_t noteFrame, noteSlot;
    int32_t doodleFrame, doodleSlot;
    int32_t doodle2Frame, doodle2Slot;
};
constexpr Decoration kDecorations[] = {
    {1, 0, 3, 1, 1, 0, 5},     {2, 1, 2, 2, 4, -1, -1},    {3, 2, 1, -1, -1, -1, -1},
    {4, 3, 4, -1, -1, -1, -1}, {7, -1, -1, 3, 5, -1, -1},  {8, -1, -1, 4, 2, -1, -1},
    {9, -1, -1, 5, 4, -1, -1}, {10, -1, -1, 6, 3, -1, -1}, {11, -1, -1, 7, 2, -1, -1},
};

lang::String dayButtonName(int32_t shop, int32_t day) { return lang::String("buttonshop") + shop + "_" + day; }

ButtonSprite* asButton(Sprite* sprite) { return dynamic_cast<ButtonSprite*>(sprite); }

} // namespace

Calendar::Calendar() { modal = true; }

Calendar::~Calendar() { clearPage(); }

bool Calendar::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Calendar") || DialogSprite::isInstanceOf(className);
}

void Calendar::setNameTable(lang::Object* table)
{
    if (table && table->isInstanceOf("DataLoader")) {
        const lang::IntArray& numbers = static_cast<sprite::ManifestLoader*>(table)->numbers;
        plan.read(numbers.data(), numbers.length(), "Larder");
    }
    DialogSprite::setNameTable(table);
    if (Sprite* marker = sprite("marker_idle")) {
        markerDx = marker->getX() - plan.slotX[0];
        markerDy = marker->getY() - plan.slotY[0];
    }
    for (int32_t s = 1; s <= kShopKinds; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    showChild("stars", false);
}

// Small helpers over the children, each skipping a child the data lacks.

void Calendar::enableChild(const char* childName, bool on)
{
    if (ButtonSprite* button = asButton(sprite(childName)))
        button->enable(on);
}

void Calendar::showChild(const char* childName, bool shown)
{
    if (Sprite* child = sprite(childName))
        child->setVisible(shown);
}

void Calendar::placeChild(const char* childName, int32_t px, int32_t py)
{
    if (Sprite* child = sprite(childName))
        child->setPosition(px, py);
}

void Calendar::showFrame(const char* childName, int32_t frame)
{
    if (auto* anim = dynamic_cast<AnimateSprite*>(sprite(childName)))
        anim->setFrame(frame);
}

void Calendar::schedule(int32_t count, const char* command, uint32_t flags)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->scheduleAction(count, command, flags, this, this);
}

void Calendar::playSound(int32_t index)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(index);
}

// Terms of the record.

larder_shared::CalendarStanding Calendar::standing() const { return larder_shared::calendarStandingOf(*record); }

bool Calendar::isReached(int32_t onPage, int32_t slot) const
{
    return record && plan.isReached(standing(), onPage, slot);
}

// Showing a page.

void Calendar::setVisible(bool flag)
{
    if (flag && record) {
        showChild("blackdrop", false);
        selectedSlot = record->slotReached;
        setPage(record->pageReached);
    }
    DialogSprite::setVisible(flag);
}

void Calendar::clearPage()
{
    for (Sprite** list : {dayButtons, stars})
        for (int32_t i = 0; i < kSlots; ++i)
            if (list[i]) {
                removeSprite(list[i]);
                lang::release(list[i]);
            }
}

void Calendar::placeDecorations()
{
    for (const Decoration& d : kDecorations) {
        if (d.page != page)
            continue;
        if (d.noteSlot >= 0) {
            showFrame("dayOffNote", page - 1);
            placeChild("dayOffNote", plan.slotX[d.noteSlot], plan.slotY[d.noteSlot]);
            showChild("dayOffNote", true);
        }
        const struct {
            const char* name;
            int32_t frame, slot;
        } doodles[] = {{"doodle_strip", d.doodleFrame, d.doodleSlot}, {"doodle_strip2", d.doodle2Frame, d.doodle2Slot}};
        for (const auto& doodle : doodles) {
            if (doodle.slot < 0)
                continue;
            showFrame(doodle.name, doodle.frame);
            placeChild(doodle.name, plan.slotX[doodle.slot] + 10, plan.slotY[doodle.slot] + 10);
            showChild(doodle.name, true);
        }
    }
}

void Calendar::placeDayButton(int32_t slot, int32_t shop, Sprite*& below)
{
    Sprite* templ = sprite(lang::String("buttonshop") + shop);
    if (!templ)
        return;
    const int32_t day = plan.dayNumber(page, slot);
    Sprite* button = templ->clone();
    const lang::String name = dayButtonName(shop, day);
    addNamedSprite(&name, button);
    insertSprite(button, below);
    below = button;
    dayButtons[slot] = button;
    button->setPosition(plan.slotX[slot], plan.slotY[slot]);
    auto* anim = dynamic_cast<AnimateSprite*>(button);
    if (shop == CalendarPlan::kUpgradesShop && anim) {
        // Each visit of the upgrades screen has a picture of its own.
        auto* picture = new Image(lang::String("+CalImportU") + (day - 1));
        anim->setImageGrid(picture, 1, 3);
        picture->release();
    }
    const larder_shared::CalendarStanding s = standing();
    if (plan.isDue(s, shop, markerPage, markerSlot) && !s.isOpen(shop)) {
        button->setVisible(true);
        if (anim)
            anim->setAlphaDestination(0, 1, 0);
        pendingUnlock = shop;
        return;
    }
    if (!plan.showsButton(s, shop)) {
        button->setVisible(false);
        return;
    }
    button->setVisible(true);
    if (ButtonSprite* b = asButton(button))
        b->enable(plan.isReached(s, page, slot));
    const int32_t starFrame = plan.starFrame(s, page, slot);
    Sprite* starTemplate = sprite("stars");
    if (starFrame < 0 || !starTemplate)
        return;
    Sprite* star = starTemplate->clone();
    addNamedSprite(nullptr, star);
    insertSprite(star, sprite("CalendarTabs"));
    stars[slot] = star;
    star->setPosition(plan.slotX[slot] + 135, plan.slotY[slot] + 74);
    if (auto* starAnim = dynamic_cast<AnimateSprite*>(star))
        starAnim->setFrame(starFrame);
    star->setVisible(true);
}

void Calendar::setPage(int32_t newPage)
{
    if (!record)
        return;
    pendingUnlock = -1;
    page = std::clamp(newPage, 1, int32_t(kPages));
    enableChild("arrow_left", page > 1);
    if (page >= record->pageReached) {
        page = record->pageReached;
        enableChild("arrow_right", false);
    } else {
        enableChild("arrow_right", true);
    }
    clearPage();
    for (const char* hidden : {"doodle_strip", "doodle_strip2", "dayOffNote", "cross_out", "marker_idle",
                               "marker_circle", "marker_loop", "marker_hop", "play_button", "replaybtn", "upgradebtn",
                               "week_numbers", "notes_itemNumbers", "notes_days", "notes_shops", "ItemsFound"})
        showChild(hidden, false);
    for (const char* button : {"play_button", "replaybtn", "upgradebtn"})
        enableChild(button, false);
    showNotes(markerPage, markerSlot);
    for (int32_t s = 1; s <= ProgressRecord::kShops; ++s)
        showChild((lang::String("buttonshop") + s).c_str(), false);
    placeDecorations();
    showFrame("CalendarTabs", page - 1);
    showFrame("week_numbers", page - 1);
    showChild("week_numbers", true);

    Sprite* below = sprite("marker_circle");
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (const int32_t shop = plan.shopAt(page, slot))
            placeDayButton(slot, shop, below);

    if (page == record->pageReached) {
        selectedSlot = record->slotReached;
    } else {
        selectedSlot = -1;
        for (int32_t slot = 0; slot < kSlots && selectedSlot < 0; ++slot) {
            ButtonSprite* b = asButton(dayButtons[slot]);
            if (b && b->getState() != ButtonSprite::disabled && b->isVisible())
                selectedSlot = slot;
        }
    }
    updateButtons(false);
    if (pendingUnlock < 0)
        pendingUnlock = plan.dueShop(standing(), markerPage, markerSlot);
    if (pendingUnlock >= 0) {
        schedule(1, "doShopUnlock", Flags::inSeconds);
    } else if (page == record->pageReached && page == kBlitzNoticePage && record->slotReached == kBlitzNoticeSlot) {
        showBlitzNotice();
    } else {
        selectSlot(selectedSlot, page == markerPage);
        markerPage = page;
    }
}

// The announcements.

void Calendar::showBlitzNotice()
{
    LarderCanvas* canvas = LarderCanvas::instance();
    DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog)
        return;
    showChild("blackdrop", true);
    if (auto* text = dynamic_cast<NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString("SUText13"));
    if (Sprite* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(true);
    if (auto* icon = dynamic_cast<AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(12);
    addSprite(dialog);
    dialog->setVisible(true);
}

void Calendar::showUnlock()
{
    if (!record || pendingUnlock < 1 || pendingUnlock > ProgressRecord::kShops)
        return;
    showChild("blackdrop", true);
    record->shopOpen[pendingUnlock - 1] = 1;
    LarderCanvas* canvas = LarderCanvas::instance();
    DialogSprite* dialog = canvas ? canvas->shopUnlockDialog : nullptr;
    if (!dialog) {
        std::fprintf(stderr, "Larder: no ShopUnlockDlg; the opening of shop %d goes unannounced\n", pendingUnlock);
        return;
    }
    if (Sprite* title = dialog->sprite("blitzmodetitle"))
        title->setVisible(false);
    if (auto* text = dynamic_cast<NewFontSprite*>(dialog->sprite("SUText")))
        text->setText(lang::getResourceString((lang::String("SUText") + pendingUnlock).c_str()));
    if (auto* icon = dynamic_cast<AnimateSprite*>(dialog->sprite("ShopIcon")))
        icon->setFrame(pendingUnlock - 1);
    // On top of the calendar's children, where its button takes the press.
    addSprite(dialog);
    dialog->setVisible(true);
}

int32_t Calendar::dialogAction(const lang::String& pending)
{
    DialogSprite::dialogAction(pending);
    if (!pending.equalsIgnoreCase("SUContinue"))
        return 0;
    playSound(kClickSound);
    if (LarderCanvas* canvas = LarderCanvas::instance())
        if (canvas->shopUnlockDialog) {
            canvas->shopUnlockDialog->setVisible(false);
            removeSprite(canvas->shopUnlockDialog);
        }
    showChild("blackdrop", false);
    bool onPage = false;
    for (int32_t slot = 0; slot < kSlots && pendingUnlock >= 0; ++slot) {
        if (plan.shopAt(page, slot) != pendingUnlock || !dayButtons[slot])
            continue;
        Sprite* button = dayButtons[slot];
        button->setVisible(true);
        if (auto* anim = dynamic_cast<AnimateSprite*>(button)) {
            anim->setAlphaDestination(128, 15, 0);
            notifyOnCompletion(anim, this, "doSetSelectedDay");
        }
        playSound(kUnlockSound);
        ButtonSprite* b = asButton(button);
        if (b && b->getState() != ButtonSprite::down && b->getState() != ButtonSprite::downHover)
            b->enable(isReached(page, slot));
        onPage = true;
        break;
    }
    pendingUnlock = -1;
    if (!onPage)
        schedule(1, "doSetSelectedDay", 0);
    return 1;
}

// The marker.

void Calendar::selectSlot(int32_t slot, bool animate)
{
    if (slot < 0 || slot >= kSlots || !record)
        return;
    selectedSlot = slot;
    Sprite* hop = sprite("marker_hop");
    if (!animate) {
        if (hop)
            hop->setPosition(plan.slotX[slot] + markerDx, plan.slotY[slot] + markerDy);
        finishSelect();
        return;
    }
    if (hop) {
        hop->setPosition(plan.slotX[markerSlot] + markerDx, plan.slotY[markerSlot] + markerDy);
        hop->setVisible(true);
    }
    hopMarker(slot, markerSlot);
}

void Calendar::hopMarker(int32_t toSlot, int32_t fromSlot)
{
    auto* hop = dynamic_cast<AnimateSprite*>(sprite("marker_hop"));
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
    auto* loop = dynamic_cast<AnimateSprite*>(sprite("marker_loop"));
    if (!loop || selectedSlot < 0) {
        finishSelect();
        return;
    }
    loop->setPosition(plan.circleX[selectedSlot] - 38, plan.circleY[selectedSlot] - 93);
    playSound(kCircleSound);
    if (dayButtons[selectedSlot])
        insertSpriteBefore(loop, dayButtons[selectedSlot]);
    loop->setFrame(0);
    loop->setVisible(true);
    loop->setPlaying(1, false);
    notifyOnCompletion(loop, this, "finishSettingSelectedDay");
}

void Calendar::finishSelect()
{
    if (!record || selectedSlot < 0)
        return;
    markerSlot = selectedSlot;
    showNotes(page, selectedSlot);
    if (Sprite* circle = sprite("marker_circle")) {
        if (page == record->pageReached) {
            circle->setPosition(plan.circleX[record->slotReached], plan.circleY[record->slotReached]);
            circle->setColorBalance(selectedSlot == record->slotReached ? 128 : 48, 128, 128, 128);
            circle->setVisible(true);
        } else {
            circle->setVisible(false);
        }
    }
    auto* idle = dynamic_cast<AnimateSprite*>(sprite("marker_idle"));
    Sprite* hop = sprite("marker_hop");
    if (idle) {
        if (hop)
            idle->setPosition(hop->getX(), hop->getY());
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
    const int32_t shop = plan.shopAt(onPage, slot);
    if (shop > 0) {
        showFrame("notes_shops", shop - 1);
        showChild("notes_shops", true);
    }
    const int32_t best = plan.bestShown(standing(), onPage, slot);
    showFrame("notes_itemNumbers", best);
    showChild("notes_itemNumbers", best != 0);
    showChild("ItemsFound", best != 0);
}

const char* Calendar::reachedDayButton() const
{
    return record ? plan.dayButton(standing(), record->pageReached, record->slotReached) : "play_button";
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

int32_t Calendar::mousePressed(Event* e)
{
    const int32_t result = DialogSprite::mousePressed(e);
    if (result != command || !record || pendingUnlock >= 0 || markerSlot != selectedSlot)
        return result;
    const lang::String pressed = commandString;
    auto enterSelected = [&] {
        ButtonSprite* b = selectedSlot >= 0 ? asButton(dayButtons[selectedSlot]) : nullptr;
        if (!b || b->getState() == ButtonSprite::disabled)
            return false;
        commandString =
            lang::String("EnterShop") + plan.shopAt(page, selectedSlot) + "_" + plan.dayNumber(page, selectedSlot);
        // The calendar leaves the screen before the canvas starts the day.
        setVisible(false);
        return true;
    };
    if (pressed.equalsIgnoreCase("play_button") || pressed.equalsIgnoreCase("replaybtn")
        || pressed.equalsIgnoreCase("upgradebtn")) {
        playSound(kClickSound);
        enterSelected();
    } else if (pressed.startsWith("buttonshop")) {
        playSound(kClickSound);
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            if (dayButtons[slot] != sprite(pressed))
                continue;
            if (slot == selectedSlot)
                enterSelected();
            else
                selectSlot(slot, false);
            break;
        }
    } else if (pressed.equalsIgnoreCase("arrow_left") || pressed.equalsIgnoreCase("arrow_right")) {
        const bool left = pressed.equalsIgnoreCase("arrow_left");
        playSound(left ? kArrowLeftSound : kArrowRightSound);
        selectedSlot = 0;
        markerSlot = 0;
        setPage(left ? page - 1 : page + 1);
    }
    return result;
}

void Calendar::handleAction(lang::Object*, const lang::String& command)
{
    if (command.equalsIgnoreCase("doShopUnlock")) {
        showUnlock();
    } else if (command.equalsIgnoreCase("drawCircleAnim")) {
        drawCircle();
    } else if (command.equalsIgnoreCase("doSetSelectedDay")) {
        selectSlot(selectedSlot, page == markerPage);
        markerPage = page;
    }
}

bool Calendar::receive(Event* event)
{
    const lang::String* text = completionText(event);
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
    if (record && selectedSlot >= 0)
        plan.advance(standing(), page, selectedSlot, shop, day);
}

} // namespace larder
