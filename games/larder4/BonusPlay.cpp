/*
 * Runs the bonus levels on the shop dialog. For levels with pieces, pickUpPiece makes a clone to
 * carry, moveCarried drags it, and dropOnPress or dropOnRelease either hands over to place or
 * sends the piece home through returnCarriedPiece. For levels with a list, collectItem hides the
 * clicked item and flies a clone off, whose completion message names the next step. Both ways end
 * in itemCollected, which updates the shop's counters, asks complete() and schedules the end of
 * the level. The carried clone, its label and its home position are the state these calls share.
 */
#include "games/larder4/BonusPlay.h"

#include "games/larder4/LabelNumber.h"
#include "games/larder4/Larder4Canvas.h"
#include "games/larder4/Larder4Shop.h"
#include "games/larder4/PieceDrop.h"
#include "games/larder4/ShopItemSprite.h"
#include "games/larder_shared/Completion.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/sprite/NewFontSprite.h"
#include "oldengine/sprite/NumberSprite.h"
#include "oldengine/sprite/ReferenceHold.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace larder4 {

using larder_shared::clearCompletion;
using larder_shared::setCompletion;

namespace {

constexpr int32_t kPieces = 10;

lang::String itemName(int32_t n) { return lang::String("item_") + n; }

// The digit after "item_" of a label, or -1.
int32_t labelDigit(const lang::String& label)
{
    // Index 5 is the first character after the five of "item_", and just that one is read:
    // "item_7" gives 7, "item_" gives -1, "item_10" gives 1. A caller that can meet item 10 has to
    // test the length first.
    const char c = label.length() > 5 ? label.c_str()[5] : '\0';
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

} // namespace

void BonusPlay::countOne()
{
    if (auto* done = dynamic_cast<sprite::NumberSprite*>(m_shop.sprite("numCollectOf"))) {
        done->setValue(done->getDisplayValue() + 1);
        done->setVisible(true);
    }
}

void BonusPlay::collectItem(ShopItemSprite* item)
{
    m_shop.wrongClicks = 0;
    m_shop.foundSomething();
    if (m_shop.twinkles)
        m_shop.twinkles->setVisible(false);
    // The clone flies away and fades while the original stays in the shop, hidden, so that its
    // record can still be found below.
    auto* copy = static_cast<ShopItemSprite*>(item->clone());
    const lang::String label = item->getLabel();
    copy->setLabel(label);
    countOne();
    m_shop.bringToFront(copy);
    // This gives up the clone's own reference; the calls after it rely on the shop still holding
    // the sprite.
    copy->release();
    copy->setColorBalance(128, 128, 128, 128);
    copy->setVisible(true);
    copy->setDestination(630, 50, 15);
    copy->setAlphaDestination(0, 20, true);
    // The message carries the item's number to the next step: "item_7" becomes "Flash Preview 7"
    // in collect-it, "crossOut_item_7" otherwise.
    if (m_shop.isCollectIt())
        setCompletion(copy, &m_shop, lang::String("Flash Preview ") + lang::String(label.c_str()).substring(5, 6));
    else
        setCompletion(copy, &m_shop, lang::String("crossOut_") + label);
    m_shop.playSound(15);
    m_shop.collectibles.playItemExplosion(copy->x() - 125, copy->y() - 125);
    item->setVisible(false);
    // From the first visit on, the visit number is written into the record of exactly the sprite
    // that was clicked, as one entry can own several.
    if (m_shop.visit() >= 1)
        // The table's key names the bonus level.
        if (ShopItem* entry = m_shop.itemNamed(
                lang::getResourceString(lang::String("ITEM_") + m_shop.tableLevel() + "_" + item->number3)))
            for (SpriteRec* rec : entry->sprites)
                if (rec->sprite == item)
                    if (int16_t* found = m_shop.tagB(rec->index))
                        *found = int16_t(m_shop.visit());
    m_shop.autoHintInterval = 30;
    itemCollected();
}

void BonusPlay::flashPreview(int32_t d)
{
    if (!labelNumberInRange(d, 0, 9, "preview"))
        return;
    if (sprite::SpriteBase* item = m_shop.sprite(itemName(d))) {
        clearCompletion(item);
        item->setVisible(false);
    }
    sprite::SpriteBase* preview = m_shop.sprite(itemName(d) + "_preview");
    // A preview already showing is left alone, so a second message does not restart its fade.
    if (!preview || preview->isVisible())
        return;
    preview->setColorBalance(0, 128, 128, 128);
    preview->setAlphaDestination(128, 5, false);
    setCompletion(preview, &m_shop, lang::String("Fade Preview ") + d);
    preview->setVisible(true);
}

// One preview fades at a time: the one still fading is hidden at once, even when the new one turns
// out to be missing.
void BonusPlay::fadePreview(int32_t d)
{
    if (!labelNumberInRange(d, 0, 9, "preview"))
        return;
    if (fadingPreview) {
        fadingPreview->setVisible(false);
        fadingPreview = nullptr;
    }
    sprite::SpriteBase* preview = m_shop.sprite(itemName(d) + "_preview");
    if (!preview)
        return;
    preview->setAlphaDestination(0, 100, true);
    // Removes the message flashPreview attached, so that the end of this fade does not ask for
    // another.
    clearCompletion(preview);
    fadingPreview = preview;
}

void BonusPlay::crossOutItem(const lang::String& label)
{
    // "item_10" has seven characters and is taken as 10, since labelDigit would read 1. "item_3"
    // has six and gives 3; "item_0" falls outside the list's 1 to 10 and is ignored.
    const int32_t d = label.length() > 6 ? 10 : labelDigit(label);
    if (!labelNumberInRange(d, 1, 10, "list entry"))
        return;
    m_shop.setChildShown(lang::String("crossOut") + d, true);
    if (sprite::SpriteBase* text = m_shop.sprite(lang::String("smalldialogitemfont") + d))
        text->setColorBalance(128, 128, 121, 0);
}

// List line d shows itemNames[d - 1]. The last two characters are cut, so "Apple@3" shows as
// "Apple". An empty name leaves its line untouched.
void BonusPlay::fillFindList()
{
    for (int32_t d = 1; d <= 10 && d <= int32_t(m_shop.itemNames.size()); ++d) {
        const lang::String& text = m_shop.itemNames[size_t(d - 1)];
        auto* line = dynamic_cast<sprite::NewFontSprite*>(m_shop.sprite(lang::String("smalldialogitemfont") + d));
        if (text.isEmpty() || !line)
            continue;
        // Without the "@" and the category digit.
        line->setText(text.length() > 2 ? text.substring(0, text.length() - 2) : lang::String());
        line->setColorBalance(128, 128, 128, 128);
        line->setVisible(true);
    }
}

bool BonusPlay::pickUpPiece(ShopItemSprite* piece)
{
    const lang::String label = piece->getLabel();
    if (std::strstr(label.c_str(), "piece") == nullptr)
        return m_shop.isCollectIt() || m_shop.isFindIt();
    // Cutting the six characters of "_piece" names the target: "item_3_piece" belongs to "item_3".
    // place() hides a target once it is filled, so a hidden one means there is nothing left to do
    // with this piece.
    sprite::SpriteBase* base = m_shop.sprite(label.substring(0, label.length() - 6));
    if (!base || !base->isVisible())
        return false;
    auto* copy = static_cast<ShopItemSprite*>(piece->clone());
    copy->setLabel(label);
    carriedHomeX = piece->x();
    carriedHomeY = piece->y();
    copy->setPosition(carriedHomeX, carriedHomeY);
    m_shop.bringToFront(copy);
    copy->setColorBalance(128, 128, 128, 128);
    copy->setVisible(true);
    if (carriedPiece)
        dropCarried();
    // Unlike in collectItem, the clone's reference is kept here; dropCarried releases it. An
    // earlier clone has to be dropped before this assignment, or its pointer would be lost.
    carriedPiece = copy;
    carriedName = label;
    m_shop.playSound(68);
    dragSource = piece;
    return true;
}

void BonusPlay::moveCarried(int32_t x, int32_t y)
{
    if (!carriedPiece)
        return;
    // The original stays visible until the clone is more than 3 pixels away on either axis, so a
    // plain click does not make it flicker. The test uses the position left by the previous move,
    // as setCenter comes last.
    if (dragSource
        && (std::abs(carriedPiece->x() - dragSource->x()) > 3 || std::abs(carriedPiece->y() - dragSource->y()) > 3))
        dragSource->setVisible(false);
    m_shop.bringToFront(carriedPiece);
    carriedPiece->setCenter(x, y);
}

// The sprite that ends up on the outline is the original piece, not the carried clone. When the
// outline or the piece is missing, nothing changes and the clone stays carried.
void BonusPlay::place(sprite::SpriteBase* outline, const lang::String& target, bool onRelease)
{
    sprite::SpriteBase* piece = m_shop.sprite(target + "_piece");
    if (!outline || !piece)
        return;
    const int32_t offset = m_shop.isMoveIt() ? 1 : 2;
    piece->setPosition(outline->x() + offset, outline->y() + offset);
    if (onRelease)
        piece->setAlphaDestination(128, 5, false);
    else
        piece->setColorBalance(128, 128, 128, 128);
    if (m_shop.record().bonusShop == 20)
        if (sprite::SpriteBase* wheel = m_shop.sprite("item_0_piece"))
            m_shop.bringToFront(wheel);
    piece->setVisible(true);
    // Hiding the target marks it as filled, for pickUpPiece and for the scan in complete(), so it
    // must come before itemCollected.
    if (sprite::SpriteBase* t = m_shop.sprite(target))
        t->setVisible(false);
    m_shop.collectibles.playItemExplosion(piece->x() - 125, piece->y() - 125);
    countOne();
    dropCarried();
    // Must also precede itemCollected, which compares this count with kPieces through complete().
    if (m_shop.isBuildIt())
        ++m_shop.piecesPlaced;
    m_shop.playSound(69);
    if (onRelease)
        m_shop.playSound(69);
    m_shop.autoHintInterval = 30;
    itemCollected();
}

bool BonusPlay::dropOnPress(int32_t x, int32_t y)
{
    {
        for (ShopItemSprite* t : m_shop.itemsTopDown()) {
            if (!t || t == carriedPiece || !t->getBounds().contains(x, y)
                || !PieceDrop::onPress(t->getLabel(), carriedName))
                continue;
            // Keeps the item alive while place() rearranges and removes sprites.
            sprite::ReferenceHold keep(t);
            // The first six characters name the target, so "item_3" and a longer label starting
            // with it both lead to the sprite "item_3".
            const lang::String target = t->getLabel().substring(0, 6);
            place(m_shop.sprite(target), target, false);
            return true;
        }
    }
    if (!returnCarriedPiece(carriedName))
        return false;
    m_shop.autoHintInterval = 15;
    return true;
}

bool BonusPlay::dropOnRelease(int32_t x, int32_t y)
{
    if (dragSource)
        dragSource->setVisible(false);
    lang::String last;
    bool placed = false;
    {
        for (ShopItemSprite* t : m_shop.itemsTopDown()) {
            // place() clears carriedPiece when it succeeds, which ends the search after one
            // placement.
            if (!carriedPiece)
                break;
            if (!t || t == carriedPiece || !t->getBounds().contains(x, y))
                continue;
            last = t->getLabel();
            if (!PieceDrop::onRelease(last, carriedName))
                continue;
            sprite::ReferenceHold keep(t);
            place(t, last, true);
            placed = true;
        }
    }
    // Released over an overlay or over its own original, the piece stays in hand, so a click can
    // pick it up and a later press can put it down. The label tested is that of the last item
    // found under the pointer.
    if (placed || last.startsWith("overlay") || last.equals(carriedName))
        return false;
    if (!returnCarriedPiece(carriedName))
        return false;
    m_shop.autoHintInterval = 15;
    return true;
}

// Shows the original again at the home position noted by pickUpPiece and drops the clone. An
// unknown name changes nothing and gives false.
bool BonusPlay::returnCarriedPiece(const lang::String& name)
{
    sprite::SpriteBase* piece = m_shop.sprite(name);
    if (!piece)
        return false;
    m_shop.playSound(58);
    piece->setPosition(carriedHomeX, carriedHomeY);
    const ProgressRecord& r = m_shop.record();
    // In shop 20 this one piece returns to alpha 25 instead of 128.
    const bool dim = name.equals("item_3_piece") && (r.position == 20 || r.currentShop == 20);
    piece->setAlphaDestination(dim ? 25 : 128, 5, false);
    piece->setVisible(true);
    if (carriedPiece)
        carriedPiece->setPosition(1000, 1000);
    dropCarried();
    ++m_shop.customersServed;
    return true;
}

// Does nothing when no piece is carried, so place() and itemCollected can both call it for the
// same drop. The name, home position and dragSource are left as they were.
void BonusPlay::dropCarried()
{
    if (!carriedPiece)
        return;
    carriedPiece->setVisible(false);
    m_shop.removeSprite(carriedPiece);
    carriedPiece->release();
    carriedPiece = nullptr;
}

void BonusPlay::itemCollected()
{
    ++m_shop.customersServed;
    --m_shop.customersRemaining;
    if (m_shop.isBuildIt() && m_shop.customersRemaining <= 0) {
        m_shop.playSound(72);
        if (sprite::SpriteBase* whole = m_shop.sprite("completeobject")) {
            whole->setColorDestination(window::ColorWin32(0xFF808080u), 20, false);
            whole->setAlphaDestination(400, 20, false);
        }
    }
    if (!complete())
        return;
    m_shop.playSound(50);
    dropCarried();
    m_shop.setChildShown("fireflyspotlight", false);
    m_shop.levelOver = true;
    if (Larder4Canvas* c = m_shop.canvas())
        c->fadeSound(m_shop.levelMusic(), 0, 75, 1);
    // A build-it level waits longer, 52 against 25, which leaves room for the finished object to
    // appear first.
    m_shop.schedule(m_shop.isBuildIt() ? 52 : 25, "endLevel");
}

// The test depends on the bonus shop: up to 20, ten pieces placed; 21 to 28, nothing remaining; 29
// to 32, no visible item among item_0 to item_10 other than pieces; above 32, done at once. In
// shop 30 a visible "item_7" keeps the level open, while "item_7_piece" does not.
bool BonusPlay::complete()
{
    const int32_t b = m_shop.record().bonusShop;
    if (b <= 20 || (b >= 21 && b <= 28)) {
        const bool done = b <= 20 ? m_shop.piecesPlaced >= kPieces : m_shop.customersRemaining == 0;
        if (done) {
            m_shop.stopSound(45);
            m_shop.stopSound(46);
        }
        return done;
    }
    if (b > 32)
        return true;
    for (int32_t n = 0; n <= 10; ++n)
        if (auto* s = dynamic_cast<ShopItemSprite*>(m_shop.sprite(itemName(n)));
            s && s->isVisible() && std::strstr(s->getLabel().c_str(), "piece") == nullptr)
            return false;
    return true;
}

} // namespace larder4
