/*
 * Turns a mouse press into a call on the item's round when it lands on a solid pixel. The hit test
 * works on a mask built from the first image frame at the item's threshold, so mask and threshold
 * must stay in step: setThreshold drops a built mask when the value changes.
 */
#include "games/nookery_shared/FindableItemBase.h"

#include "engine/frame/runtime/Message.h"
#include "engine/media/image/Mask.h"
#include "games/nookery_shared/MaskHitTest.h"
#include "games/nookery_shared/iItemRound.h"

namespace nookery_shared {

float FindableItemBase::thresholdFor(int type, std::span<const TypeThreshold> table)
{
    // The first matching row wins: with a single row of type 3 and 0.5, type 3 gives 0.5 and type
    // 4 the default 0.01.
    for (const TypeThreshold& row : table)
        if (row.type == type)
            return row.threshold;
    return kDefaultThreshold;
}

FindableItemBase::FindableItemBase(float x, float y, std::shared_ptr<Vantor::Image> image)
    : Vantor::Sprite(x, y, std::move(image))
{
}

FindableItemBase::FindableItemBase(const FindableItemBase& other)
    : Vantor::Sprite(other), Vantor::iInputListener(), Vantor::iHitMask(other)
{
}

bool FindableItemBase::isInside(const Vantor::Point_t<float>& world) const
{
    // The mask is built on the first test, so the test is not const.
    return hitsSolidPixel(*this, const_cast<FindableItemBase&>(*this), world);
}

std::shared_ptr<Vantor::ImageFrame> FindableItemBase::maskSourceFrame() const
{
    return image() ? image()->frame(0) : nullptr;
}

bool FindableItemBase::onLeftDown(const Vantor::MouseMessageData& at)
{
    // takesPresses comes first, so a press on an item that refuses it never causes a mask to be
    // built.
    if (!takesPresses() || !isInside(at))
        return false;
    if (iItemRound* round = pressRound())
        round->onItemPressed(*this);
    return false;
}

std::string FindableItemBase::toString() const { return Vantor::Sprite::toString() + " \"" + textName() + "\"; "; }

std::string FindableItemBase::toShortString() const
{
    return Vantor::Sprite::toShortString() + " \"" + textName() + "\"; ";
}

void FindableItemBase::setThreshold(float threshold)
{
    if (threshold == hitMaskThreshold())
        return;
    setHitMaskThreshold(threshold);
    // A mask resource of the item's own ("hitmask") stays; one built from
    // the image held the old threshold.
    if (mask() && mask()->file().empty())
        setMask(nullptr);
}

} // namespace nookery_shared
