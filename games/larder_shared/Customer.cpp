/*
 * Runs one customer as a single sprite made of parts: a bubble, a face, a label and pictures of
 * the wanted items, all placed relative to the customer. setRequest loads an order, showRequest
 * makes it active, and itemFound and itemDelivered count it down separately through toFind and
 * toDeliver. update and draw pass each step on to the parts. Timed steps come back as messages: a
 * picture's finished tween through receive, a scheduled command through handleAction.
 */
#include "games/larder_shared/Customer.h"

#include "games/larder_shared/Completion.h"
#include "games/larder_shared/SharedGame.h"
#include "games/larder_shared/rules/CloneOf.h"
#include "games/larder_shared/rules/PictureFit.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/window/Graphics.h"

#include <algorithm>

namespace larder_shared {

namespace {

// Shared by all customers and held as plain pointers without a reference of their own, so whoever
// calls setTemplates has to keep the sprites alive.
sprite::AnimateSprite* gBubbleTemplate = nullptr;
sprite::NewFontSprite* gLabelTemplate = nullptr;
sprite::AnimateSprite* gFaceTemplate = nullptr;

// The part's own dirty rectangle is dropped, because it is relative to the customer; update marks
// the whole customer dirty instead.
void updatePart(sprite::SpriteBase* part, int32_t frame, bool& changed)
{
    util::RectangleNM rect;
    if (part->update(frame, rect, nullptr))
        changed = true;
}

} // namespace

void Customer::setTemplates(sprite::AnimateSprite* bubble, sprite::NewFontSprite* label,
                            sprite::AnimateSprite* faceTemplate)
{
    gBubbleTemplate = bubble;
    gLabelTemplate = label;
    gFaceTemplate = faceTemplate;
}

// At least 1, even before the templates are set or when the face has no cells.
int32_t Customer::faceCount() { return gFaceTemplate ? std::max(gFaceTemplate->cellCount(), 1) : 1; }

void Customer::reloadTemplateImages()
{
    for (sprite::SpriteBase* part :
         {static_cast<sprite::SpriteBase*>(gBubbleTemplate), static_cast<sprite::SpriteBase*>(gLabelTemplate),
          static_cast<sprite::SpriteBase*>(gFaceTemplate)})
        if (part)
            part->reloadImage();
}

// Without a table the shop's own is used; clone passes its table along so that the copy follows
// the same rules.
Customer::Customer(int32_t customerLook, const CustomerTable* customerTable)
    : table(customerTable ? *customerTable : SharedGame::shopTable().customer), look(customerLook)
{
    buildParts();
}

Customer::~Customer()
{
    lang::release(thoughtBubble);
    lang::release(itemLabel);
    lang::release(face);
}

bool Customer::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Customer") || AnimateSprite::isInstanceOf(className);
}

void Customer::buildParts()
{
    thoughtBubble = cloneOf(gBubbleTemplate);
    if (table.bubbleFrames)
        thoughtBubble->setFrame(kRestingFrame);
    thoughtBubble->setVisible(true);
    // The customer's own size is that of the bubble alone; getBounds adds the parts that stick
    // out.
    setSourceRect(util::RectangleNM(0, 0, thoughtBubble->width(), thoughtBubble->height()));
    face = cloneOf(gFaceTemplate);
    if (table.lookIsFace) {
        // A look past the last cell shows the last one: with 4 cells, look 6 gives min(6, 3) = 3.
        face->setFrame(std::min(look, std::max(face->cellCount(), 1) - 1));
    } else {
        face->setFrame(0);
        face->setFrameRate(2, 0);
        face->setPlaying(1, false);
    }
    itemLabel = cloneOf(gLabelTemplate);
    itemLabel->setKerning(-1);
    itemLabel->setLeading(-8);
    setPosition(0, 0);
    // Parts keep positions relative to the customer, so the bubble stays at 0, 0 wherever the
    // customer stands.
    thoughtBubble->setPosition(0, 0);
    face->setPosition(thoughtBubble->x() + table.partX, thoughtBubble->y() + table.partY);
    face->setVisible(true);
    itemLabel->setJustification(1);
    placeLabel();
    shaking = false;
    toFind = 0;
    toDeliver = 0;
}

sprite::SpriteBase* Customer::clone()
{
    auto* copy = new Customer(look, &table);
    copyStateTo(copy);
    return copy;
}

// The height depends on the wrapped text, so this has to run again after each text change. With a
// bubble at 0 of height 100 and a label of height 30, y becomes 50 - 15 - 4 = 31.
void Customer::placeLabel()
{
    itemLabel->setPosition(thoughtBubble->x() + thoughtBubble->width() / 2 - 3,
                           thoughtBubble->y() + thoughtBubble->height() / 2 - itemLabel->height() / 2 - 4);
}

// Works on clones, so the caller's pictures stay unchanged. Both counters start from count, not
// from the number of pictures. The order can't be filled until showRequest sets active.
void Customer::setRequest(util::Vector& pictures, const std::vector<int32_t>& numbers, int32_t count,
                          const lang::String& name)
{
    itemName = name;
    itemPictures.removeAllElements();
    itemNumbers = numbers;
    const int32_t bubbleCentreX = thoughtBubble->x() + thoughtBubble->width() / 2;
    const int32_t bubbleCentreY = thoughtBubble->y() + thoughtBubble->height() / 2;
    for (int32_t i = 0; i < pictures.count(); ++i) {
        auto* source = static_cast<sprite::SpriteBase*>(pictures.get(i));
        sprite::SpriteBase* copy = source->clone();
        itemPictures.addElement(copy);
        // The vector keeps its own reference, so the one from clone is given up here.
        copy->release();
        copy->setVisible(false);
        if (table.centreBySize)
            copy->movePosition(bubbleCentreX - (copy->x() + copy->width() / 2),
                               bubbleCentreY - (copy->y() + copy->height() / 2));
        else
            copy->setCenter(bubbleCentreX, bubbleCentreY);
        copy->setAlphaBalance(128);
        copy->setUniformScale(
            larder_shared::pictureFit(thoughtBubble->width(), thoughtBubble->height(), copy->width(), copy->height()));
    }
    toFind = count;
    toDeliver = count;
    refreshLabel();
}

void Customer::showRequest()
{
    // The pictures become visible but at alpha 0, so nothing shows until showHint fades the first
    // one in.
    for (int32_t i = 0; i < itemPictures.count(); ++i) {
        picture(i)->setAlphaBalance(0);
        picture(i)->setVisible(true);
    }
    itemLabel->setVisible(true);
    active = 1;
}

// Shows the number still to deliver, not the number still to find. Wrapping comes before placing
// because it can change the label's height.
void Customer::refreshLabel()
{
    hintHeld = false;
    itemLabel->setText(table.names.label(itemName, toDeliver));
    itemLabel->setWrapToWidth(110);
    placeLabel();
    itemLabel->setVisible(true);
    markDirty();
}

bool Customer::wantsItem(sprite::SpriteBase* item)
{
    auto* shown = dynamic_cast<sprite::ImageSprite*>(item);
    if (active != 1 || toFind <= 0 || !shown)
        return false;
    for (int32_t i = 0; i < itemPictures.count(); ++i) {
        auto* wanted = dynamic_cast<sprite::ImageSprite*>(picture(i));
        // Items match by the identity of their image, not by name, so a clone that shares the
        // image counts as wanted.
        if (wanted && wanted->image && wanted->image == shown->image)
            return true;
    }
    return false;
}

void Customer::itemFound(sprite::SpriteBase* item)
{
    if (!wantsItem(item))
        return;
    // wantsItem has already proved that the item is an ImageSprite with an image, which the cast
    // relies on.
    window::ImageBase* image = static_cast<sprite::ImageSprite*>(item)->image;
    // Copies of one item share their image: one find takes one picture.
    // After the removal the walk goes on at the next index, so the picture
    // that moved into the removed one's place is not looked at.
    bool taken = false;
    for (int32_t i = 0; i < itemPictures.count(); ++i) {
        sprite::SpriteBase* p = picture(i);
        auto* shown = dynamic_cast<sprite::ImageSprite*>(p);
        if (!taken && shown && shown->image == image) {
            itemPictures.removeElementAt(i);
            --toFind;
            taken = true;
        } else if (p->isVisible()) {
            p->setVisible(false);
            // Dropping the completion keeps an interrupted hint from going on to its next stage
            // after the find.
            if (table.findClearsCompletions)
                clearCompletion(p);
        }
    }
    refreshLabel();
}

void Customer::itemDelivered()
{
    startShake(x(), y());
    setBubbleFrame(kRestingFrame);
    --toDeliver;
    if (toDeliver > 0) {
        refreshLabel();
        return;
    }
    if (!table.bubbleFrames)
        return;
    // The last delivery takes back this customer's pending "thermdone", so handleAction doesn't
    // play its sound for a finished order.
    if (sprite::GameCanvas3* canvas = SharedGame::canvas())
        canvas->scheduleAction(0, "thermdone", sprite::GameCanvas3::cancel | sprite::GameCanvas3::sameSenderAndTarget,
                               canvas, this);
    thermometerOn = false;
}

void Customer::setBubbleFrame(int32_t n)
{
    if (table.bubbleFrames)
        thoughtBubble->setFrame(n);
}

// Takes effect once per customer. Where the look is the face, the frame identifies the customer
// and must not be animated.
void Customer::startBinoculars()
{
    if (binocularsStarted || table.lookIsFace)
        return;
    binocularsStarted = true;
    face->setFrame(0);
    face->setFrameRate(2, 0);
    face->setPlaying(1, false);
}

void Customer::startThermometer()
{
    if (!table.bubbleFrames)
        return;
    thermometerOn = true;
    if (sprite::GameCanvas3* canvas = SharedGame::canvas())
        canvas->scheduleAction(1000, "thermdone", 0, canvas, this);
}

void Customer::handleAction(lang::Object*, const lang::String& command)
{
    if (!command.equalsIgnoreCase("thermdone"))
        return;
    // The flag is cleared by the last delivery, so a command arriving after that is silent.
    if (thermometerOn)
        SharedGame::playSound(60);
    thermometerOn = false;
    setBubbleFrame(kRestingFrame);
}

// Starts a chain that receive carries on: fade in, "holdhint", a pause, "hintdone", fade out,
// "showfalse". The hint is always for the first remaining picture.
void Customer::showHint()
{
    if (itemPictures.count() == 0)
        return;
    hintHeld = true;
    setBubbleFrame(kHintFrame);
    itemLabel->setVisible(false);
    sprite::SpriteBase* first = picture(0);
    first->setColorBalance(0, 128, 128, 128);
    first->setVisible(true);
    first->setAlphaDestination(128, 10, false);
    setCompletion(first, this, "holdhint");
}

bool Customer::receive(window::Event* event)
{
    const lang::String* text = completionText(event);
    auto* sender = event ? dynamic_cast<sprite::SpriteBase*>(event->target) : nullptr;
    if (!text || !sender)
        return false;
    if (text->equals("holdhint")) {
        clearCompletion(sender);
        // A move to the place where the picture already is serves as a timer: its end sends
        // "hintdone".
        sender->setDestination(sender->x(), sender->y(), 1000);
        setCompletion(sender, this, "hintdone");
    } else if (text->equals("hintdone")) {
        hintHeld = false;
        setBubbleFrame(kRestingFrame);
        SharedGame::playSound(table.hintEndSound);
        clearCompletion(sender);
        sender->setColorBalance(128, 128, 128, 128);
        sender->setAlphaDestination(0, 10, false);
        setCompletion(sender, this, "showfalse");
        itemLabel->setVisible(true);
        // The shop hears of the end as the fade-out begins, not once the picture is gone.
        if (owner && table.tellsShopHintEnded)
            owner->customerHintEnded();
    } else if (text->equals("showfalse")) {
        clearCompletion(sender);
        sender->setVisible(false);
    }
    return false;
}

bool Customer::update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea)
{
    // Takes back the last shake offset before anything else, so that offsets don't add up and the
    // base class updates from the home position.
    if (shaking)
        returnHome();
    bool changed = false;
    updatePart(thoughtBubble, frame, changed);
    updatePart(face, frame, changed);
    updatePart(itemLabel, frame, changed);
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        updatePart(picture(i), frame, changed);
    // Has to come before the base update, so that a change in a part counts as a change of the
    // customer in the same step.
    if (changed && visible)
        dirty = true;
    if (AnimateSprite::update(frame, dirtyRect, screenArea))
        changed = true;
    if (shaking) {
        int32_t dx = 0, dy = 0;
        if (nextShake(x(), y(), dx, dy))
            movePosition(dx, dy);
        else
            returnHome();
    }
    return changed;
}

void Customer::draw(window::Graphics* g)
{
    if (!visible)
        return;
    window::Graphics* nested = g->create();
    if (!nested)
        return;
    // The parts draw in their relative positions; moving a nested context leaves the caller's
    // origin alone. Later parts cover earlier ones, with the label on top.
    nested->translate(x(), y());
    for (sprite::SpriteBase* part :
         {static_cast<sprite::SpriteBase*>(thoughtBubble), static_cast<sprite::SpriteBase*>(face)})
        if (part->isVisible())
            part->draw(nested);
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        if (picture(i)->isVisible())
            picture(i)->draw(nested);
    if (itemLabel->isVisible())
        itemLabel->draw(nested);
    nested->dispose();
    nested->release();
}

// Rebuilt on each call in a member, so a returned reference changes with the next call. For a
// customer at x 200, a part at x 15 counts as 215. Hidden parts add nothing.
const util::RectangleNM& Customer::getBounds()
{
    bounds.setBounds(AnimateSprite::getBounds());
    auto grow = [this](sprite::SpriteBase* part) {
        if (!part->isVisible())
            return;
        util::RectangleNM r(part->getBounds());
        r.x += x();
        r.y += y();
        bounds.add(r);
    };
    grow(thoughtBubble);
    grow(face);
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        grow(picture(i));
    grow(itemLabel);
    return bounds;
}

// Only the bubble's pixels count as a hit, tested in relative coordinates; the face and the
// pictures don't.
bool Customer::hittestImage(int32_t px, int32_t py) { return thoughtBubble->hittestPixel(px - x(), py - y(), 1); }

// Hides the pictures even when the customer is being shown, so showRequest has to come after this
// call.
void Customer::setVisible(bool flag)
{
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        picture(i)->setVisible(false);
    dirty = true;
    AnimateSprite::setVisible(flag);
}

void Customer::setPaused(bool flag)
{
    AnimateSprite::setPaused(flag);
    // Only the first picture is paused along, as it is the one showHint animates.
    if (itemPictures.count() > 0)
        picture(0)->setPaused(flag);
}

} // namespace larder_shared
