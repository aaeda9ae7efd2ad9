/*
 * Draws one customer from cloned parts and tracks a request from its setting to its last delivery.
 * setRequest fills the pictures and both counts, showRequest(1) makes the request live, itemFound
 * takes a picture off the list and itemDelivered lowers the count the label shows. A hint runs as
 * a chain of completion notices that receive() carries from one stage to the next. The parts keep
 * coordinates relative to the customer's corner, so painting, hit tests and repaint areas convert
 * between the two spaces.
 */
#include "games/larder/Customer.h"

#include "games/larder/Completion.h"
#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/MagnifySprite.h"
#include "games/larder/engine/NewFontSprite.h"
#include "games/larder_shared/rules/CloneOf.h"
#include "games/larder_shared/rules/ItemNameFormat.h"
#include "games/larder_shared/rules/PictureFit.h"

#include <algorithm>

namespace larder {

Customer::CustomerClass customerClass;

using larder_shared::cloneOf;

namespace {

AnimateSprite* gBubbleTemplate = nullptr;
AnimateSprite* gFaceTemplate = nullptr;
NewFontSprite* gLabelTemplate = nullptr;

void playSound(int32_t index)
{
    if (LarderCanvas* canvas = LarderCanvas::instance())
        canvas->playSound(index);
}

} // namespace

void Customer::setTemplates(AnimateSprite* bubble, AnimateSprite* faces, NewFontSprite* label)
{
    gBubbleTemplate = bubble;
    gFaceTemplate = faces;
    gLabelTemplate = label;
}

int32_t Customer::faceCount() { return gFaceTemplate ? std::max(gFaceTemplate->getFrameCount(), 1) : 1; }

Customer::Customer(int32_t customerLook) : look(customerLook)
{
    thoughtBubble = cloneOf(gBubbleTemplate);
    // The canvas hides its template sprites, so the clone's visibility is set here and not left to
    // what it was cloned from.
    thoughtBubble->setVisible(true);
    thoughtBubble->setPosition(0, 0);
    width = thoughtBubble->getWidth();
    height = thoughtBubble->getHeight();
    face = cloneOf(gFaceTemplate);
    // A look past the last face falls back to the last one: with 4 faces, look 6 shows frame 3.
    face->setFrame(std::min(look, std::max(face->getFrameCount(), 1) - 1));
    face->setPosition(90, 27);
    face->setVisible(true);
    itemLabel = cloneOf(gLabelTemplate);
    itemLabel->setKerning(-1);
    itemLabel->setLeading(-8);
    itemLabel->justification = NewFontSprite::centre;
    placeLabel();
}

Customer::~Customer()
{
    lang::release(thoughtBubble);
    lang::release(face);
    lang::release(itemLabel);
}

MagnifySprite* Customer::picture(int32_t i) const { return static_cast<MagnifySprite*>(itemPictures.get(i)); }

bool Customer::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Customer") || AnimateSprite::isInstanceOf(className);
}

Sprite* Customer::clone()
{
    // The copy builds fresh parts from the templates for the same look; nothing here carries over
    // the request, its pictures or its counts.
    auto* copy = new Customer(look);
    copyAnimationInto(copy);
    return copy;
}

// Centres the label in the bubble, then shifts it 3 left and 4 up. With a 200 by 100 bubble at (0,
// 0) and text 40 high, it lands at (97, 26).
void Customer::placeLabel()
{
    itemLabel->setPosition(thoughtBubble->getX() + thoughtBubble->getWidth() / 2 - 3,
                           thoughtBubble->getY() + thoughtBubble->getHeight() / 2 - itemLabel->textHeight() / 2 - 4);
}

void Customer::refreshLabel()
{
    // Text and wrapping come before placing, because placeLabel centres by the height of the
    // wrapped text. The label is also shown again here, which ends the time a hint keeps it
    // hidden.
    itemLabel->setText(larder_shared::kLarder2Names.label(itemName, toDeliver));
    itemLabel->wrapToWidth(kLabelWidth);
    placeLabel();
    itemLabel->setVisible(true);
    invalidate();
}

void Customer::setRequest(util::Vector& pictures, const std::vector<int32_t>& slots, int32_t count,
                          const lang::String& name)
{
    itemName = name;
    itemPictures.removeAllElements();
    itemSlots = slots;
    const int32_t centreX = thoughtBubble->getX() + thoughtBubble->getWidth() / 2;
    const int32_t centreY = thoughtBubble->getY() + thoughtBubble->getHeight() / 2;
    for (int32_t i = 0; i < pictures.count(); ++i) {
        // The bubble shows the item's picture resampled to fit inside it,
        // never enlarged; the copy keeps the item's picture as its source,
        // which is what a find is matched by.
        Image* source = static_cast<Sprite*>(pictures.get(i))->getImage();
        auto* copy = new MagnifySprite();
        itemPictures.addElement(copy);
        // The list's own reference keeps the copy alive once the local one is given up.
        copy->release();
        copy->setImage(source);
        copy->setVisible(false);
        // The fit is cut to a whole percentage, so 0.756 becomes 75; a sprite without an image
        // gets 100 and no division by its size.
        const int32_t percent = source
            ? int32_t(larder_shared::pictureFit(thoughtBubble->getWidth(), thoughtBubble->getHeight(), source->width,
                                                source->height)
                      * 100.0)
            : 100;
        copy->startZoom(percent, percent, false, 1, false, 128, 128, 0.0);
        copy->setPosition(centreX, centreY);
        copy->setColorBalance(128, 128, 128, 128);
    }
    // Both counts start equal but fall apart later: a find lowers toFind at once, while toDeliver
    // waits for the item's arrival.
    toFind = count;
    toDeliver = count;
    refreshLabel();
}

void Customer::showRequest(int32_t flag)
{
    // Values other than 0 and 1 change no visibility, yet they still stop wantsItem, which accepts
    // only 1.
    active = flag;
    if (flag == 1) {
        for (int32_t i = 0; i < itemPictures.count(); ++i) {
            // The pictures are shown at zero alpha, so the label remains readable until a hint
            // fades one of them in.
            picture(i)->setColorBalance(0, 128, 128, 128);
            picture(i)->setVisible(true);
        }
        itemLabel->setVisible(true);
    } else if (flag == 0) {
        for (int32_t i = 0; i < itemPictures.count(); ++i)
            picture(i)->setVisible(false);
        itemLabel->setVisible(false);
    }
    invalidate();
}

bool Customer::wantsItem(Sprite* item)
{
    // An item without an image is turned away first, since a picture with no source could
    // otherwise match it as null against null.
    if (active != 1 || toFind <= 0 || !item || !item->getImage())
        return false;
    // Images are compared as pointers: a separate image with the same pixels is not a match.
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        if (picture(i)->getSource() == item->getImage())
            return true;
    return false;
}

void Customer::itemFound(Sprite* item)
{
    if (!wantsItem(item))
        return;
    // Copies of one item share their image: one find takes one picture.
    // The other pictures hide and keep their completion actions.
    bool taken = false;
    for (int32_t i = 0; i < itemPictures.count(); ++i) {
        MagnifySprite* p = picture(i);
        if (!taken && p->getSource() == item->getImage()) {
            itemPictures.removeElementAt(i);
            --toFind;
            taken = true;
        } else if (p->isVisible()) {
            p->setVisible(false);
        }
    }
    // The count shown does not change here, because the label prints toDeliver and a find lowers
    // only toFind.
    refreshLabel();
}

void Customer::itemDelivered()
{
    startShake(x, y);
    --toDeliver;
    // When the count falls from 1 to 0 the refresh is skipped, so the label is not redrawn for
    // nothing left.
    if (toDeliver > 0)
        refreshLabel();
}

void Customer::showHint()
{
    if (itemPictures.count() == 0)
        return;
    itemLabel->setVisible(false);
    // Starts the first stage of the hint: the picture fades from alpha 0 to 128, and its end sends
    // "holdhint" to receive().
    MagnifySprite* first = picture(0);
    first->setColorBalance(0, 128, 128, 128);
    first->setVisible(true);
    first->setAlphaDestination(128, 10, 0);
    notifyOnCompletion(first, this, "holdhint");
    invalidate();
}

bool Customer::receive(Event* event)
{
    const lang::String* text = completionText(event);
    auto* sender = event ? dynamic_cast<AnimateSprite*>(event->target) : nullptr;
    if (!text || !sender)
        return false;
    if (text->equals("holdhint")) {
        clearCompletion(sender);
        // A move to the place it already holds changes nothing on screen; it serves as a timer
        // whose end sends "hintdone".
        sender->setDestination(sender->getX(), sender->getY(), 1000);
        notifyOnCompletion(sender, this, "hintdone");
    } else if (text->equals("hintdone")) {
        playSound(kHintEndSound);
        clearCompletion(sender);
        // The fade out starts from full alpha, and the label comes back while the picture is still
        // leaving. The picture is hidden only at "showfalse".
        sender->setColorBalance(128, 128, 128, 128);
        sender->setAlphaDestination(0, 10, 0);
        notifyOnCompletion(sender, this, "showfalse");
        itemLabel->setVisible(true);
    } else if (text->equals("showfalse")) {
        clearCompletion(sender);
        sender->setVisible(false);
    }
    invalidate();
    return false;
}

bool Customer::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // Last frame's shake offset is undone first, so offsets don't add up and the customer can't
    // drift from its home position.
    if (shaking)
        setPosition(shakeHomeX, shakeHomeY);
    // The parts' changes are in the customer's space: their union, moved by
    // the corner, is the customer's to repaint.
    util::RectangleNM parts;
    util::Region partRegion;
    bool changed = false;
    // The update stands to the left of the || on purpose: the other way round, one changed part
    // would keep the later ones from being updated.
    auto step = [&](Sprite* part) { changed = part->update(frameNumber, parts, partRegion) || changed; };
    step(thoughtBubble);
    step(face);
    step(itemLabel);
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        step(picture(i));
    // For a customer at (300, 400), a changed area of 20 by 20 at (10, 5) is repainted at (310,
    // 405).
    if (changed && parts.width > 0 && parts.height > 0)
        addDirtyRect(util::RectangleNM(parts.x + x, parts.y + y, parts.width, parts.height));
    const bool moved = AnimateSprite::update(frameNumber, dirtyOut, region);
    // The new offset goes on after the base update, which has therefore worked from the resting
    // position. When the shake runs out, the customer is put back there.
    if (shaking) {
        int32_t dx = 0, dy = 0;
        if (nextShake(x, y, dx, dy))
            movePosition(dx, dy);
        else
            setPosition(shakeHomeX, shakeHomeY);
    }
    return moved || changed;
}

void Customer::paint(Graphics* g)
{
    if (!showing)
        return;
    Graphics* nested = g->create();
    if (!nested)
        return;
    // Moving the origin lets the parts paint at their own coordinates. They go from back to front:
    // bubble, face, pictures, then the label on top.
    nested->translate(x, y);
    for (Sprite* part : {static_cast<Sprite*>(thoughtBubble), static_cast<Sprite*>(face)})
        if (part->isVisible())
            part->paint(nested);
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        if (picture(i)->isVisible())
            picture(i)->paint(nested);
    if (itemLabel->isVisible())
        itemLabel->paint(nested);
    nested->dispose();
    nested->release();
}

bool Customer::hittestPixel(int32_t px, int32_t py) { return thoughtBubble->hittestPixel(px - x, py - y); }

void Customer::setVisible(bool flag)
{
    invalidate();
    // Showing the customer again doesn't bring the pictures back; that takes another
    // showRequest(1) or a hint. The active flag is left as it was.
    for (int32_t i = 0; i < itemPictures.count(); ++i)
        picture(i)->setVisible(false);
    invalidate();
    AnimateSprite::setVisible(flag);
}

} // namespace larder
