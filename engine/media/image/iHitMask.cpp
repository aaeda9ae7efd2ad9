/*
 * Decides whether a point in a node hits its mask, and reads and writes the mask settings as
 * properties or Lua fields. Both readers fetch named masks through the application's resource
 * manager, while hitTest builds a missing mask from the node's own frame once a threshold of zero
 * or more is set. A negative threshold means that none is set.
 */
#include "engine/media/image/iHitMask.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/image/Mask.h"

namespace Vantor {
namespace {

// Gives null when there is no application or no resource manager yet; the callers store that null,
// which replaces the mask they had.
std::shared_ptr<Mask> maskResource(const std::string& section, const std::string& name)
{
    auto manager = gApplication ? gApplication->resourceManager() : nullptr;
    return manager ? manager->getMask(section, name) : nullptr;
}

} // namespace

// A property that is absent leaves its present value alone, so this can be applied over earlier
// settings.
void iHitMask::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (node->hasProperty("hitmask"))
        m_mask = maskResource(node->getText("section"), node->getText("hitmask"));
    if (node->hasProperty("hitmaskthreshold"))
        m_threshold = propertyToFloat(node->getPropertyPtr("hitmaskthreshold"));
}

void iHitMask::readLua(const LuaVar& table)
{
    LuaVar value = table.getAltField("hitmask|hitMask");
    std::string section;
    // The object case comes first and only clears. A name without a section changes nothing, since
    // both are needed for the lookup.
    if (value.toObject())
        m_mask.reset();
    else if (value.isString() && table.readField("section", section))
        m_mask = maskResource(section, value.toStdString());
    table.readField("hitmaskthreshold|hitmaskThreshold|hitMaskThreshold", m_threshold);
}

void iHitMask::reset()
{
    m_mask.reset();
    m_threshold = -1.0f;
}

void iHitMask::writeLua(LuaVar& table) const
{
    if (m_threshold >= 0.0f)
        table.field("hitMaskThreshold").set(m_threshold);
}

int iHitMask::hitTest(Point_t<float> local)
{
    if (!m_mask) {
        if (m_threshold < 0.0f)
            return kNoTest;
        auto frame = maskSourceFrame();
        if (!frame)
            return kNoTest;
        // The mask is kept, so later tests use it without asking for the frame again.
        m_mask = Mask::hitMaskOf(*frame, m_threshold);
    }
    switch (m_mask->kind()) {
    case Mask::kBits:
    case Mask::kSharedAlpha: break;
    case Mask::kAlpha:
        if (m_threshold < 0.0f)
            return kNoTest;
        // The shared resource itself becomes a bit mask, for every user of it.
        m_mask->setThreshold(m_threshold);
        m_mask->setKind(Mask::kBits);
        m_mask->toBitMask();
        break;
    default: return kNoTest;
    }
    const MaskData* data = m_mask->data();
    // The kind is read again here because the switch may just have turned an alpha mask into bits.
    const int bits = m_mask->kind() == Mask::kSharedAlpha ? 8 : 1;
    if (!data || data->bitsPerPixel != bits)
        return kNoTest;
    // Truncated toward zero, so -0.5 tests column 0. A node sized or placed
    // by data far off the screen gives points no int holds (NaN included):
    // they are judged before any conversion.
    const double x = local.x, y = local.y;
    // With a width of 10, x = 9.9 tests column 9 and x = 10 misses. NaN fails every comparison, so
    // the negated condition makes it a miss.
    if (!(x > -1.0 && y > -1.0 && x < data->width && y < data->height))
        return kMiss;
    const int column = static_cast<int>(x), row = static_cast<int>(y);
    if (bits == 8) // the bit mask's rule (Mask::toBitMask)
        return data->alphaAt(column, row) >= Mask::thresholdValue(m_threshold) ? kHit : kMiss;
    return data->bitAt(column, row) ? kHit : kMiss;
}

} // namespace Vantor
