/*
 * Gives a round's item its kind and hit threshold, reads its tags as numbers, and adds a shadow, a
 * jiggle and random tilt, scale and dice rolls. Reading properties fixes the kind, the unshifted
 * picture and the home position that the later steps rely on. The 3D and dice flags are caches of
 * the tags and the image name, so each setter of those recomputes them. The shadow is built once,
 * on the first scale or tilt, and from then on draw paints the same sprite twice, first as shadow
 * and then as item.
 */
#include "games/nookery6/rounds/FindableItem.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Renderer.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/iItemRound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace nookery6 {
namespace {

// The position of a name is its kind, so the order has to match the Type enumeration in the
// header; a new name goes at the end of both.
constexpr std::array<const char*, 15> kTypeNames = {
    "pocket",   "ambient", "normal",   "multiple", "hint", "thermometer",     "pointer",   "spinner",
    "animator", "camera",  "suitcase", "stamp",    "junk", "proximitysensor", "cellphone",
};

// Hotspots need a nearly opaque pixel, junk a faint one; everything else
// the default.
constexpr nookery_shared::TypeThreshold kThresholds[] = {
    {FindableItem::kPocket, 0.75f},
    {FindableItem::kAmbient, 0.75f},
    {FindableItem::kJunk, 0.1f},
};

// Badge frames by coin value; any other value shows frame 0.
constexpr std::array<std::array<int, 2>, 5> kCoinFrames = {{{5, 1}, {10, 2}, {25, 3}, {50, 4}, {100, 5}}};

// 65536 / 9: each of the nine taps of the box blur, in 16.16 fixed point.
constexpr std::uint32_t kBlurTap = 7281;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isValueTag(const std::string& tag) { return startsWith(tag, "value_"); }
bool isCoinTag(const std::string& tag) { return startsWith(tag, "coin"); }
// One character, then exactly "hole".
bool isHoleTag(const std::string& tag)
{
    // Measured in characters, not bytes, so the first one may be a multi-byte character. "3hole"
    // matches, "12hole" and "hole" do not.
    const Vantor::UTF8String text(tag);
    return text.length() == 5 && text.substr(1, 4).str() == "hole";
}

// A box blur of the silhouette's alpha into the black target, pixels outside
// the picture counting as transparent.
void blurAlpha(const Vantor::ImageFrame& source, const Vantor::ImageFrame& target, int width, int height)
{
    const auto& sourceData = source.imageData();
    const auto& targetData = target.imageData();
    if (!sourceData || !targetData || !sourceData->lock(true))
        return;
    // The source is locked by now, so a failed target lock has to release it before leaving.
    if (!targetData->lock(false)) {
        sourceData->unlock();
        return;
    }
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = target.pixelAddress(0, y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t sum = 0;
            // The window is cut at the picture's border but the sum is still divided by nine. An
            // opaque corner pixel thus sums 4 * 255 = 1020 and comes out at 113, which fades the
            // shadow towards its edges.
            for (int row = std::max(0, y - 1); row <= std::min(height - 1, y + 1); ++row) {
                const std::uint32_t* in = source.pixelAddress(0, row);
                for (int col = std::max(0, x - 1); col <= std::min(width - 1, x + 1); ++col)
                    sum += in[col] >> 24;
            }
            // Only alpha is written, so the colour stays black. Nine opaque taps sum to 2295 and
            // give 254, since the factor is rounded down; a single one gives 28. The largest
            // product still fits 32 bits.
            if (sum > 0)
                out[x] = ((sum * kBlurTap) >> 16) << 24;
        }
    }
    targetData->unlock();
    sourceData->unlock();
}

// The item's alpha, blurred, in an image of the item's size.
std::shared_ptr<Vantor::Image> makeShadow(Vantor::Renderer& renderer, const Vantor::ImageFrame* own, int width,
                                          int height)
{
    std::shared_ptr<Vantor::Image> silhouette = renderer.createImage("shadow silhouette", width, height, true);
    std::shared_ptr<Vantor::Image> blurred = renderer.createImage("shadow", width, height, true);
    std::shared_ptr<Vantor::ImageFrame> silhouetteFrame = silhouette ? silhouette->frame(0) : nullptr;
    std::shared_ptr<Vantor::ImageFrame> blurredFrame = blurred ? blurred->frame(0) : nullptr;
    if (!silhouetteFrame || !blurredFrame)
        return nullptr;
    using Vantor::ImageFrame;
    // Only the alpha of the silhouette is used by the blur; the colours are cleared so that it is
    // a plain black shape.
    ImageFrame::clearChannels(width, *silhouetteFrame, height,
                              ImageFrame::kRed | ImageFrame::kGreen | ImageFrame::kBlue);
    // The item's size comes from its geometry and may differ from the picture's, so the copy is
    // limited to what both cover.
    if (own)
        ImageFrame::copyPixels(*silhouetteFrame, *own, ImageFrame::kAlpha, std::min(width, own->width()),
                               std::min(height, own->height()));
    blurAlpha(*silhouetteFrame, *blurredFrame, width, height);
    return blurred;
}

} // namespace

int FindableItem::typeOfName(const std::string& name)
{
    // Exact, case-sensitive comparison; the index found is cast straight to the kind.
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i])
            return static_cast<int>(i);
    return kUnknown;
}

float FindableItem::thresholdOfType(int type) { return thresholdFor(type, kThresholds); }

// The base class is initialised first and gets a copy of the pointer, so moving it into the member
// afterwards is fine.
FindableItem::FindableItem(float x, float y, std::shared_ptr<Vantor::Image> image)
    : FindableItemBase(x, y, image), m_itemImage(std::move(image))
{
}

FindableItem::FindableItem(const FindableItem& other)
    : FindableItemBase(other), inCollectionTray(other.inCollectionTray), itemType(other.itemType),
      difficulty(other.difficulty), found(other.found), selectable(other.selectable), homeX(other.homeX),
      homeY(other.homeY), shaking(other.shaking), cursorDistance(other.cursorDistance),
      shadowOffset(other.shadowOffset), shadowAlpha(other.shadowAlpha), orderIndex(other.orderIndex),
      m_tags(other.m_tags), m_nameID(other.m_nameID), m_pluralID(other.m_pluralID), m_imageName(other.m_imageName),
      m_shakeCountdown(other.m_shakeCountdown), m_itemImage(other.m_itemImage)
{
    // The two flags are not copied above; they follow from the copied tags and image name.
    recomputeFlags();
}

FindableItem::~FindableItem() = default;

void FindableItem::readProperties(const Vantor::PropertyNode* node)
{
    Vantor::Sprite::readProperties(node);
    Vantor::iHitMask::readProperties(node);
    // Taken after the sprite has read its keys. draw swaps the sprite's frame for the shadow and
    // needs this pointer to put the item's own picture back.
    m_itemImage = image();
    if (node) {
        if (node->hasProperty("findableItemType"))
            itemType = typeOfName(node->getText("findableItemType"));
        if (node->hasProperty("difficulty"))
            difficulty = Vantor::stringToInt(node->getText("difficulty"));
        if (node->hasProperty("nameID"))
            m_nameID = node->getText("nameID");
        if (node->hasProperty("pluralID"))
            m_pluralID = node->getText("pluralID");
        if (node->hasProperty("image"))
            setImageName(node->getText("image"));
    }
    // Has to follow the reading of the kind. Without a node or a type key, the kind the item
    // already has decides.
    setThreshold(thresholdOfType(itemType));
    homeX = x();
    homeY = y();
    // An alpha of 50 becomes 0.5. Exactly 1 stays fully opaque, so one percent cannot be written
    // as 1.
    if (color().alpha() > 1.0f)
        setAlpha(color().alpha() / 100.0f);
}

// Leaves position, tags, kind, shaking and the shadow as they are; only the state of play starts
// over.
void FindableItem::reset()
{
    selectable = true;
    found = false;
    inCollectionTray = false;
}

void FindableItem::draw(Vantor::Graphics& graphics)
{
    if (m_shadowImage) {
        // The sprite's own position, alpha and frame are borrowed for the shadow and put back
        // before the item is drawn. The shadow's alpha is multiplied by the item's, so both fade
        // together.
        const float alpha = color().alpha();
        setPosition(x() + shadowOffset, y() + shadowOffset);
        setAlpha(shadowAlpha * alpha);
        setFrameImage(m_shadowImage->frame(0));
        Vantor::Sprite::draw(graphics);
        setFrameImage(m_itemImage ? m_itemImage->frame(currentFrame()) : nullptr);
        setAlpha(alpha);
        setPosition(x() - shadowOffset, y() - shadowOffset);
    }
    Vantor::Sprite::draw(graphics);
}

void FindableItem::update(int elapsedMs)
{
    if (!shaking)
        return;
    m_shakeCountdown -= elapsedMs;
    if (m_shakeCountdown > 0)
        return;
    // Each step starts from the home position and moves one axis while putting the other back, so
    // the item stays within one pixel of home however long it shakes. The countdown starts at 0,
    // so the first update of a shaking item already takes a step.
    const int step = randomInt(-1, 1);
    if (randomInt(0, 2) == 0)
        setPosition(homeX + static_cast<float>(step), homeY);
    else
        setPosition(homeX, homeY + static_cast<float>(step));
    m_shakeCountdown = kJiggleStep;
}

Vantor::UTF8String FindableItem::nameText() const { return Vantor::gameText(m_nameID); }

Vantor::UTF8String FindableItem::pluralText() const
{
    return m_pluralID.empty() ? Vantor::UTF8String("none") : Vantor::UTF8String(Vantor::gameText(m_pluralID));
}

void FindableItem::setImageName(const Vantor::UTF8String& name)
{
    m_imageName = name;
    recomputeFlags();
}

void FindableItem::addTag(const std::string& tag)
{
    m_tags.push_back(tag);
    recomputeFlags();
}

bool FindableItem::hasTag(const std::string& tag) const
{
    for (const std::string& own : m_tags)
        if (own == tag)
            return true;
    return false;
}

bool FindableItem::hasValueTag() const
{
    for (const std::string& tag : m_tags)
        if (isValueTag(tag))
            return true;
    return false;
}

bool FindableItem::hasHoleTag() const
{
    for (const std::string& tag : m_tags)
        if (isHoleTag(tag))
            return true;
    return false;
}

bool FindableItem::hasCoinTag() const
{
    for (const std::string& tag : m_tags)
        if (isCoinTag(tag))
            return true;
    return false;
}

int FindableItem::value() const
{
    // Comes before the dice test, so a dice without any tag has no value either.
    if (m_tags.empty())
        return -1;
    // Frames count from 0 and faces from 1: frame 0 is worth 1, frame 5 is worth 6.
    if (m_isDice)
        return currentFrame() + 1;
    // The prefix "value_" is six characters long, so "value_25" leaves "25" and gives 25. The
    // first such tag wins.
    for (const std::string& tag : m_tags)
        if (isValueTag(tag))
            return Vantor::stringToInt(tag.substr(6));
    return -1;
}

int FindableItem::holeNumber() const
{
    // Only the first character is the number, so "3hole" gives 3.
    for (const std::string& tag : m_tags)
        if (isHoleTag(tag))
            return Vantor::stringToInt(Vantor::UTF8String(tag).substr(0, 1).str());
    return -1;
}

void FindableItem::rollDice()
{
    // Remembered before the script can move the dice; hasMovedSinceRoll measures from here.
    m_rollStartX = x();
    m_rollStartY = y();
    Vantor::callLuaGlobal(luaGlobal("rollDice"), this, randomInt(0, 6));
}

// Frames 0 to 5 are the resting faces; frames from 6 on count as tumbling.
bool FindableItem::isDiceRolling() const { return m_isDice && currentFrame() >= 6; }

bool FindableItem::hasMovedSinceRoll() const
{
    // The limit is drawn anew on every call. Up to 30 pixels the answer is no and beyond 50 it is
    // yes; between them two calls at the same spot may differ.
    const float distance = std::hypot(x() - m_rollStartX, y() - m_rollStartY);
    return distance > static_cast<float>(randomInt(30, 50));
}

void FindableItem::randomizeScale()
{
    // Coins keep their size and get no shadow from here.
    if (hasCoinTag())
        return;
    float scale = 1.0f;
    // The second draw happens only when the first fails; when both fail the scale is 1. A draw of
    // 950 gives 0.95, so items are never enlarged.
    if (randomInt(0, 10) < 2)
        scale = static_cast<float>(randomInt(900, 1000)) * 0.001f;
    else if (randomInt(0, 10) < 4)
        scale = static_cast<float>(randomInt(800, 1000)) * 0.001f;
    // Comes before the new scale is set, so a first shadow takes its size from the bounds as they
    // were.
    buildShadowImage();
    setScale(scale);
}

// Angles are in radians, given in thousandths: a draw of 700 tilts by 0.7, about 40 degrees, to
// either side.
void FindableItem::tiltLarge() { tilt(500, 900); }

void FindableItem::tiltSmall() { tilt(0, 500); }

void FindableItem::tilt(int low, int high)
{
    if (m_isDice)
        return;
    const int amount = randomInt(low, high);
    if (rotation() > 0.0f)
        setRotation(0.0f);
    buildShadowImage();
    float angle = static_cast<float>(amount) * 0.001f;
    if (randomInt(0, 10) < 5)
        angle = -angle;
    setRotation(angle);
}

void FindableItem::updateCoinValueSprite()
{
    // The badge is hidden, not released, so a coin that returns to the tray reuses it.
    if (!hasCoinTag() || !inCollectionTray) {
        if (m_coinValueSprite)
            m_coinValueSprite->setVisible(false);
        return;
    }
    if (!m_coinValueSprite) {
        std::shared_ptr<Vantor::ResourceManager> resources =
            Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
        // The badge sits at the right edge, 70 percent down: at (40, 14) on an item of 40 by 20.
        const Vantor::RectF& bounds = geometry()->bounds();
        m_coinValueSprite = new Vantor::Sprite(
            bounds.w, 0.7f * bounds.h, resources ? resources->getImage("section_bonus", "COIN_VALUES") : nullptr);
    }
    int frame = 0;
    // The value comes from the "value_" tag, not the coin tag: with "value_25" the badge shows
    // frame 3.
    for (const auto& [coin, coinFrame] : kCoinFrames)
        if (value() == coin)
            frame = coinFrame;
    m_coinValueSprite->setFrame(frame);
    m_coinValueSprite->becomeChildOf(this);
    m_coinValueSprite->setVisible(true);
}

void FindableItem::buildShadowImage()
{
    if (m_shadowImage)
        return;
    const std::shared_ptr<Vantor::Renderer> renderer =
        Vantor::gApplication ? Vantor::gApplication->renderer() : nullptr;
    // Nothing is stored in this case, so a later call tries again.
    if (!renderer)
        return;
    // The size may come from data; one no int holds asks for an image the
    // renderer refuses, not for an undefined conversion.
    const Vantor::RectF& bounds = geometry()->bounds();
    const int width = Vantor::saturatedInt(bounds.w);
    const int height = Vantor::saturatedInt(bounds.h);
    const std::shared_ptr<Vantor::ImageFrame> own = m_itemImage ? m_itemImage->frame(0) : nullptr;
    // Sharing hangs on the picture's frame, so an item without one gets a shadow of its own.
    if (!own) {
        m_shadowImage = makeShadow(*renderer, nullptr, width, height);
        return;
    }
    // Items of one picture and size (the copies of a junk kind, items a
    // script names many times) share one shadow.
    static const char kShadowTag = 0;
    // The address of kShadowTag is the key, together with the size; the value it holds does not
    // matter.
    m_shadowImage = own->derived<Vantor::Image>(&kShadowTag, Vantor::ImageFrame::sizeKey(width, height),
                                                [&] { return makeShadow(*renderer, own.get(), width, height); });
}

nookery_shared::iItemRound* FindableItem::pressRound() { return nookery_shared::currentItemRound(); }

void FindableItem::recomputeFlags()
{
    // Has to run after every change to the tags or the image name. "3D" must match a whole tag,
    // while "DICE" need only begin the name, in capitals.
    m_is3D = hasTag("3D");
    m_isDice = startsWith(m_imageName.str(), "DICE");
}

} // namespace nookery6
