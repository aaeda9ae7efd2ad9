/*
 * Sorts two items into the halves of a pair by their names and lays a temporary copy over either
 * one. Both show methods share one routine, which drops the old copy before making another, so a
 * half has at most one copy here.
 */
#include "games/nookery5/rounds/BonusItemPair.h"

#include "games/nookery5/rounds/FindableItem.h"

namespace nookery5 {

Vantor::UTF8String BonusItemPair::keyOf(FindableItem& item)
{
    // Resolves the name if needed; "lamp a" gives the key "lamp", which matches() then finds in
    // both halves.
    const Vantor::UTF8String name = item.getDisplayName();
    return name.substr(0, name.length() - 2);
}

bool BonusItemPair::assign(FindableItem& item)
{
    switch (FindableItem::pairHalfOf(item.getDisplayName())) {
    case FindableItem::kFirstHalf: firstHalf = &item; return true;
    case FindableItem::kSecondHalf: secondHalf = &item; return true;
    default: return false;
    }
}

bool BonusItemPair::matches(const Vantor::UTF8String& key) const
{
    for (const Vantor::SmartPtr<FindableItem>& half : {firstHalf, secondHalf})
        if (half && half->displayName().indexOf(key) >= 0)
            return true;
    return false;
}

void BonusItemPair::showFirstCopy(bool on) { showCopy(firstHalf, firstCopy, on); }

void BonusItemPair::showSecondCopy(bool on) { showCopy(secondHalf, secondCopy, on); }

void BonusItemPair::showCopy(const Vantor::SmartPtr<FindableItem>& half, Vantor::SmartPtr<FindableItem>& copy, bool on)
{
    if (copy)
        copy->setObsolete(true);
    copy = nullptr;
    if (!on || !half)
        return;
    // The copy constructor marks it as a copy; joining the half's parent last puts it above its
    // siblings.
    copy = new FindableItem(*half);
    if (half->parent())
        copy->becomeChildOf(half->parent());
    copy->setVisible(true);
    copy->setAlpha(1.0f);
}

} // namespace nookery5
