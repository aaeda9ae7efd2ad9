/*
 * Drives a cursor that shows by beeps, turning and frames how near a searched item is. activate
 * picks the location's beep, shows the cursor and starts a timed chain that blinks it and then
 * asks the round to end the tool. setDistance stores the distance that the pointer, spinner and
 * animator updates read, so it has to come before them. Sounds and animations are chosen by
 * distance bands, and the last choice is remembered so that one already running is not restarted
 * while the band stays the same.
 */
#include "games/nookery6/rounds/ProximitySensor.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Label.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/ModifierRotation.h"
#include "engine/sound/SoundLookup.h"
#include "games/nookery6/rounds/RoundScript.h"
#include "games/nookery6/rounds/SceneGameBase.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace nookery6 {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
constexpr int kBlinkGapMs = 1000;
constexpr int kBlinks = 4;
// The blinks fill the last seconds of the cursor's life.
constexpr int kBlinkStartMs = ProximitySensor::kLifeMs - kBlinks * kBlinkGapMs;
constexpr int kBlinkMs = 40;
constexpr int kPuffDistance = 50;

// Ordered by location: entry 0 belongs to location 1, entry 15 to location 16. Moving an entry
// gives two locations the wrong beep.
constexpr std::array<const char*, 16> kBeepSounds{
    "SFX_CURSOR_POCKETWATCH",   "SFX_CURSOR_MAYANMASK", "SFX_CURSOR_EYEOFHORUS", "SFX_CURSOR_PLATYPUS",
    "SFX_CURSOR_RADAR",         "SFX_CURSOR_BLOWFISH",  "SFX_CURSOR_COMPASS",    "SFX_CURSOR_DRAGON",
    "SFX_CURSOR_GEIGERCOUNTER", "SFX_CURSOR_PANFLUTE",  "SFX_CURSOR_PARROT",     "SFX_CURSOR_LANTERN",
    "SFX_CURSOR_KOI",           "SFX_CURSOR_CORKSCREW", "SFX_CURSOR_MASKEYES",   "SFX_CURSOR_SUN",
};

// How far a cursor's position lies from the mouse, in pixels. Cursors without an entry sit exactly
// on it.
struct Offset {
    const char* name;
    float x;
    float y;
};
constexpr std::array<Offset, 8> kOffsets{{
    {"CURSOR_POCKETWATCH", 0.0f, 15.0f},
    {"CURSOR_RADAR", 2.0f, 16.0f},
    {"CURSOR_MAYANMASK", 7.0f, 7.0f},
    {"CURSOR_COMPASS", 7.0f, 17.0f},
    {"CURSOR_EYEOFHORUS", 15.0f, 7.0f},
    {"CURSOR_BLOWFISH", -3.0f, -3.0f},
    {"CURSOR_GEIGERCOUNTER", 4.0f, 20.0f},
    {"CURSOR_LANTERN", 1.0f, 19.0f},
}};

// A value by distance: the first band whose limit the distance is below;
// past the last, `beyond`.
struct Band {
    float below;
    int value;
};
// Bands have to be listed by rising limit, since the first match wins. Limits are exclusive: with
// kBeepLevels, 149 gives 3, 150 gives 2 and 240 already falls past the last band. A distance that
// is no number also yields `beyond`.
template <std::size_t N>
int byDistance(const std::array<Band, N>& bands, float distance, int beyond)
{
    for (const Band& band : bands)
        if (distance < band.below)
            return band.value;
    return beyond;
}

// Level 3 is the nearest. The pitch table below is indexed by level - 1, so the beep rises from
// 0.8 to 1.2 on the way to the item.
constexpr std::array<Band, 3> kBeepLevels{{{150.0f, 3}, {200.0f, 2}, {240.0f, 1}}};
constexpr std::array<float, 3> kBeepPitch{0.8f, 1.0f, 1.2f};
// Shorter intervals mean a livelier cursor near the item. Callers pass the value for distances
// past the last band themselves; where that is 0, it means no animation.
constexpr std::array<Band, 5> kKoiIntervals{{{6.0f, 100}, {30.0f, 150}, {60.0f, 200}, {90.0f, 250}, {150.0f, 300}}};
constexpr std::array<Band, 4> kPointerIntervals{{{30.0f, 150}, {60.0f, 200}, {120.0f, 250}, {240.0f, 300}}};
constexpr std::array<Band, 5> kMacawIntervals{{{6.0f, 50}, {30.0f, 75}, {60.0f, 100}, {90.0f, 200}, {150.0f, 300}}};
constexpr std::array<Band, 7> kSunPeriods{
    {{6.0f, 500}, {30.0f, 600}, {60.0f, 700}, {90.0f, 800}, {120.0f, 900}, {150.0f, 900}, {240.0f, 1500}}};
constexpr std::array<Band, 7> kSpinnerPeriods{
    {{6.0f, 150}, {30.0f, 150}, {60.0f, 200}, {90.0f, 250}, {120.0f, 250}, {150.0f, 300}, {240.0f, 300}}};

bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name == candidate)
            return true;
    return false;
}

const std::shared_ptr<Vantor::AnimTree>& animations()
{
    // The reference needs something lasting to refer to when there is no application; callers test
    // it for null.
    static const std::shared_ptr<Vantor::AnimTree> none;
    return Vantor::gApplication ? Vantor::gApplication->animTree() : none;
}

} // namespace

std::string proximityBeepSound(int location)
{
    // Checked before the index is formed, as location 0 would wrap round to a huge index. The
    // empty result means no beep.
    if (location < 1 || location > static_cast<int>(kBeepSounds.size()))
        return {};
    return kBeepSounds[static_cast<std::size_t>(location - 1)];
}

ProximitySensor::ProximitySensor(float x, float y, std::string cursorName, std::string needleImage, int kind_,
                                 std::shared_ptr<Vantor::Image> image)
    : Vantor::Sprite(x, y, std::move(image)), kind(kind_), m_cursorName(std::move(cursorName)),
      m_needleImage(std::move(needleImage))
{
    if (isOneOf(m_cursorName, {"CURSOR_MAYANMASK", "CURSOR_COMPASS", "CURSOR_RADAR", "CURSOR_POCKETWATCH"}))
        setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    // A cursor without a needle image keeps m_needle null, which updateSpinner tests before
    // turning it.
    if (!m_needleImage.empty()) {
        m_needle = new Vantor::Sprite(width() / 2.0f, height() / 2.0f,
                                      resources ? resources->getImage("scenegame", m_needleImage) : nullptr);
        if (kind == kAnimator && m_cursorName == "CURSOR_LANTERN") {
            m_needle->setFrame(1);
            m_needle->setAnchorPoint(Vantor::AnchorPoint::kTopLeft);
            m_needle->setVisible(false);
        } else if (kind == kSpinner
                   && isOneOf(m_cursorName, {"CURSOR_POCKETWATCH", "CURSOR_RADAR", "CURSOR_COMPASS", "CURSOR_SUN"})) {
            m_needle->setAnchorPoint(Vantor::AnchorPoint::kCenter);
            m_needle->setVisible(true);
        }
        m_needle->becomeChildOf(this);
    }
    m_label = new Vantor::Label(0.0f, 0.0f, 0.0f, 0.0f, Vantor::Label::kAutoWidth,
                                resources ? Vantor::getFont(*resources, "default", "FontRequest") : nullptr);
    m_label->becomeChildOf(this);
    m_label->setPosition(30.0f, 0.0f);
    m_label->setColorRGB(Vantor::Color(1.0f, 1.0f, 0.9f, 1.0f));
}

ProximitySensor::~ProximitySensor() = default;

void ProximitySensor::reset()
{
    // Only a pointer loses its running animations here; other kinds keep theirs and their
    // remembered periods.
    if (kind == kPointer) {
        setFrame(0);
        // Also the blinks and the end of the 40-second chain, which are
        // bound to the cursor: from now on only the finds end a pointer.
        if (const auto& tree = animations())
            tree->cancelFor(this);
        // These match a silent, still cursor: 0 and -1 are what the pointer's interval and the
        // beep level give far from the item, so the next near reading counts as a change and
        // starts them again.
        m_spinPeriod = 0;
        m_animationInterval = 0;
        m_beepLevel = -1;
    } else if (m_cursorName == "CURSOR_BLOWFISH") {
        setFrame(0);
    }
    // A blink may have left the cursor at 0.2.
    setAlpha(1.0f);
    stopBeep();
}

void ProximitySensor::stopBeep()
{
    // There is no sound before the first activation, nor after one for a location without a beep.
    if (beepSound)
        beepSound->stop(true);
}

bool ProximitySensor::activate(float, float, int location)
{
    // A cursor already on screen keeps its life chain and its count of finds; the caller learns
    // from false that nothing was started.
    if (isVisible())
        return false;
    const std::string beep = proximityBeepSound(location);
    if (beep.empty())
        Vantor::log("ProximitySensor: location %d is none of 1-16; the cursor stays silent", location);
    else
        beepSound = new Vantor::SoundNode(Vantor::getSound("scenegame", beep));
    setAlpha(1.0f);
    setVisible(true);
    foundCount = 0;
    startLifeChain();
    return true;
}

void ProximitySensor::startLifeChain()
{
    const auto& tree = animations();
    // Without an animation tree the cursor still appears, but neither blinks nor ends by itself.
    if (!tree)
        return;
    std::shared_ptr<Vantor::ModifierGroup> group =
        Vantor::AnimTree::addGroup(tree->currentSceneGroup(), "DelayMagnetAlmostDoneSequences");
    // Each step is added as a child of the one before, so that they run in sequence. With a life
    // of 40 seconds the blinks come at 36, 37, 38 and 39 seconds and endLife at 40.
    std::shared_ptr<Vantor::Modifier> last = Vantor::ModifierDelay::create(kBlinkStartMs);
    group->addChild(last);
    for (int i = 0; i < kBlinks; ++i) {
        auto blinkStep = Vantor::createMethodModifier(this, &ProximitySensor::blink);
        last->addChild(blinkStep);
        auto gap = Vantor::ModifierDelay::create(kBlinkGapMs);
        blinkStep->addChild(gap);
        // The next blink hangs on this pause, not on the group, where it would start together with
        // the first delay.
        last = gap;
    }
    last->addChild(Vantor::createMethodModifier(this, &ProximitySensor::endLife));
}

void ProximitySensor::endLife()
{
    if (round)
        round->endProximityTool();
}

void ProximitySensor::blink()
{
    // Each call flips between dim and opaque. From full alpha the four calls go 0.2, 1, 0.2, 1, so
    // the cursor ends its life opaque.
    if (const auto& tree = animations())
        tree->addChild(Vantor::ModifierAlpha::create(this, color().alpha() > 0.5f ? 0.2f : 1.0f, kBlinkMs, false));
}

void ProximitySensor::followMouse(float x, float y)
{
    // Off the 800 by 600 screen the cursor stays where it last was; the border itself still counts
    // as inside.
    if (x < 0.0f || x > kScreenWidth || y < 0.0f || y > kScreenHeight || !isVisible())
        return;
    float dx = 0.0f;
    float dy = 0.0f;
    for (const Offset& offset : kOffsets)
        if (m_cursorName == offset.name) {
            dx = offset.x;
            dy = offset.y;
        }
    setPosition(x + dx, y + dy);
}

void ProximitySensor::setDistance(float distance)
{
    // Stored even when hidden or for the blowfish, which returns next: puff reads it and plays a
    // sound of its own instead of the beeps.
    m_distance = distance;
    if (m_cursorName == "CURSOR_BLOWFISH" || !isVisible())
        return;
    const int level = byDistance(kBeepLevels, distance, -1);
    if (kind != kPointer && kind != kSpinner && kind != kAnimator)
        return;
    if (level < 0) {
        // Forgotten too, so that the same band beeps again on coming back.
        stopBeep();
        m_beepLevel = -1;
        return;
    }
    // The beep of this band is already running; starting it again on every mouse move would make
    // it stutter.
    if (level == m_beepLevel)
        return;
    stopBeep();
    m_beepLevel = level;
    if (!beepSound)
        return;
    // The level is at least 1 here, so the index is valid. A distance of 180 gives level 2 and
    // pitch 1.0.
    beepSound->setPitch(kBeepPitch[static_cast<std::size_t>(level - 1)]);
    beepSound->playWithDefaults(true);
}

void ProximitySensor::runReplacing(std::weak_ptr<Vantor::Modifier>& slot,
                                   const std::shared_ptr<Vantor::Modifier>& modifier)
{
    // The slot is a weak reference, so it does not keep a finished modifier alive; an empty one
    // means there is nothing to cancel. Without this, the old and the new modifier would both work
    // on the same sprite.
    if (std::shared_ptr<Vantor::Modifier> earlier = slot.lock())
        earlier->setCancelled(true);
    slot = modifier;
    if (const auto& tree = animations())
        tree->addChild(modifier);
}

// For the koi this gives "SFX_CURSOR_KOI:scenegame", the sound's name followed by its section.
std::string ProximitySensor::soundKey() const { return "SFX_" + m_cursorName + ":scenegame"; }

void ProximitySensor::updatePointer(float mouseX, float mouseY, float itemX, float itemY)
{
    // An item with the same x and a smaller y than the mouse gives 90 - 90 = 0, one to the right
    // at equal height gives 180 - 90 = 90. The result is then brought back into -180 to 180.
    float direction = std::atan2(mouseY - itemY, mouseX - itemX) * kDegreesPerRadian - 90.0f;
    if (direction > 180.0f)
        direction -= 360.0f;
    else if (direction < -180.0f)
        direction += 360.0f;
    // An item or cursor that data or a script put at no number gives no
    // bearing: the pointer keeps the one it has.
    if (!std::isfinite(direction) || !std::isfinite(rotation()))
        return;
    // Compared with the last bearing acted on, not the last one seen, so a slow drift adds up
    // until it passes one degree. The frame animation below is left alone as well.
    if (std::fabs(direction - m_lastAngle) <= 1.0f)
        return;
    m_lastAngle = direction;
    // Takes the shorter way round. From a rotation of 170 to a bearing of -170 the difference is
    // -340, which becomes a turn of 20 degrees rather than a near full circle.
    float turn = std::fmod(direction - rotation() * kDegreesPerRadian, 360.0f);
    if (turn < 0.0f)
        turn += 360.0f;
    if (turn > 180.0f)
        turn -= 360.0f;
    // 50 ms per 15 degrees.
    const int turnMs = static_cast<int>(turn / 15.0f * 50.0f);
    // The time carries the turn's sign, hence the abs. Turning 20 degrees takes 66 ms; a turn
    // under 0.3 degrees truncates to 0 ms and is skipped.
    if (turnMs != 0)
        runReplacing(m_turn, Vantor::ModifierRotation::create(this, turn * kRadiansPerDegree, std::abs(turnMs), true));
    // These cursors only turn; they have no frame animation.
    if (isOneOf(m_cursorName, {"CURSOR_PANFLUTE", "CURSOR_CORKSCREW", "CURSOR_DRAGON"}))
        return;
    const bool koi = m_cursorName == "CURSOR_KOI";
    const int interval = koi ? byDistance(kKoiIntervals, m_distance, 0) : byDistance(kPointerIntervals, m_distance, 0);
    if (interval == m_animationInterval)
        return;
    m_animationInterval = interval;
    if (interval == 0) {
        cancelAnimations();
        return;
    }
    // The koi's frames are run by the round script; other pointers use m_frames, where a new
    // interval replaces the old animation.
    if (koi)
        callRoundScript("animateKoi", static_cast<Vantor::GameNode*>(this), interval, soundKey());
    else
        runReplacing(m_frames,
                     Vantor::ModifierFrame::create(this, interval, 0, 3, -1, Vantor::ModifierFrame::kForward, false));
}

void ProximitySensor::updateSpinner()
{
    // A spinner never stops: past the last band it turns at its slowest, 1500 for the sun and 850
    // for others. Neighbouring bands may share a period, and crossing between them leaves the spin
    // undisturbed.
    const int period = m_cursorName == "CURSOR_SUN" ? byDistance(kSunPeriods, m_distance, 1500)
                                                    : byDistance(kSpinnerPeriods, m_distance, 850);
    if (period == m_spinPeriod)
        return;
    m_spinPeriod = period;
    if (m_needle)
        runReplacing(m_spin, Vantor::ModifierRotation::create(m_needle.get(), period, true, 0.0f));
}

void ProximitySensor::updateAnimator()
{
    const bool macaw = m_cursorName == "CURSOR_MACAW";
    // The macaw falls back to 350 instead of 0, so it keeps moving at any distance and never
    // reaches stopAnimator.
    const int interval =
        macaw ? byDistance(kMacawIntervals, m_distance, 350) : byDistance(kPointerIntervals, m_distance, 0);
    // The blowfish has two frames and no interval, so it leaves before the remembered one is
    // touched.
    if (m_cursorName == "CURSOR_BLOWFISH") {
        puff();
        return;
    }
    if (interval == m_animationInterval)
        return;
    m_animationInterval = interval;
    auto* self = static_cast<Vantor::GameNode*>(this);
    if (interval == 0)
        callRoundScript("stopAnimator", self);
    else if (macaw)
        callRoundScript("animateMacaw", self, interval);
    else
        callRoundScript("flickerAnimatorFrame", self, interval, soundKey());
}

void ProximitySensor::puff()
{
    // Going back to frame 0 also rearms the puff: at 49 it sounds once, stays quiet while the
    // cursor moves closer, and can sound again only after a distance of 50 or more.
    if (m_distance >= kPuffDistance) {
        setFrame(0);
        return;
    }
    if (!puffSound)
        puffSound = new Vantor::SoundNode(Vantor::getSound("scenegame", "SFX_CURSOR_BLOWFISH"));
    if (currentFrame() != 0)
        return;
    // An earlier puff may still be sounding when the cursor quickly leaves and returns.
    puffSound->stop(true);
    puffSound->playWithDefaults(false);
    setFrame(1);
}

} // namespace nookery6
