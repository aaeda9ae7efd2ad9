// The bonus round's idle hint: after a while without a pick, a sparkle on a
// junk item that would be a good pick and a run of sparkles along the
// console's goal text; the nudge button when no good pick can be seen.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery_shared/ShuffleOrder.h"

namespace nookery6 {

namespace {

// The wait before a hint is this plus a random part bounded by the spread, so roughly 13 to 16
// seconds.
constexpr int kHintDelayMs = 13000;
constexpr int kHintDelaySpreadMs = 3000;
constexpr int kHintSparkleFadeInMs = 300;
constexpr int kHintSparkleFrameMs = 30;
constexpr int kHintSparkleStaggerMs = 1500;
constexpr int kHintSparkleFadeOutMs = 300;

} // namespace

void SceneGameBonus::resetIdleDelay(bool)
{
    idleCountdown = kHintDelayMs + drawerRandom().nextInt(0, kHintDelaySpreadMs);
}

// Asks the current mode's own rule whether the item would be a good pick. MATCHING and COMBINING
// give hints only while the tray is empty, so a pick already begun gets no help. A mode not listed
// here has no candidates.
bool SceneGameBonus::isHintCandidate(const FindableItem& item)
{
    // Past the last set the puzzle is over: no item is a pick any more,
    // though the every-tag rule would still hold for an empty goal.
    if (item.found || item.inCollectionTray || m_CurrentSet > kSets)
        return false;
    if (isBonusMode("PICKING"))
        return isPickingPick(item);
    if (isBonusMode("CALCULATING"))
        return isCalculatingPick(item);
    if (isBonusMode("SORTING"))
        return isSortingPick(item);
    if (isBonusMode("MATCHING"))
        return trayItems.empty() && isMatchingPick(item);
    if (isBonusMode("COMBINING"))
        return trayItems.empty() && isCombiningPick(item);
    return isBonusMode("ELIMINATING") && isEliminatingTarget(item);
}

// An open dialog or a held drawer ends the call before the countdown is renewed. Otherwise it is
// renewed before the search, so a search that finds nothing also waits the full time again.
void SceneGameBonus::onIdle(int)
{
    if (!dialogs().empty() || m_DrawerHeld)
        return;
    resetIdleDelay(false);
    std::vector<Vantor::SmartPtr<FindableItem>> candidates;
    for (const auto& item : drawerItems)
        if (isHintCandidate(*item))
            candidates.insert(candidates.begin(), item);
    nookery_shared::shuffleEntries(candidates);
    Vantor::Point_t<float> point{0.0f, 0.0f};
    FindableItem* shown = nullptr;
    // Candidates are tried in shuffled order until one has a visible point. Each hidden one met on
    // the way calls hintNudgeButton, so if the third is the first visible one, the button is
    // hinted twice and the sparkle still appears.
    for (const auto& candidate : candidates) {
        if (findVisiblePoint(*candidate, point)) {
            shown = candidate.get();
            break;
        }
        hintNudgeButton();
    }
    // Both coordinates must be above 0; a point on or beyond the left or top edge gives no
    // sparkle, and the console stays still too.
    if (!shown || point.x <= 0.0f || point.y <= 0.0f)
        return;
    showSparkleAt(this, point.x, point.y);
    if (hintSparkle)
        hintSparkle->setVisible(true);
    sparkleConsole();
}

void SceneGameBonus::sparkleConsole()
{
    if (!m_ConsoleLabel || !animationGroup())
        return;
    const Vantor::RectF bounds = m_ConsoleLabel->geometry()->bounds();
    const float cx = m_ConsoleLabel->x();
    const float cy = m_ConsoleLabel->y();
    // Left end, middle and right end of the text, measured from the label's position. At x 400
    // with a width of 200 the sparkles stand at 300, 400 and 500.
    const float xs[] = {cx - bounds.w / 2.0f, cx, cx + bounds.w / 2.0f};
    for (std::size_t i = 0; i < m_ConsoleSparkles.size() && i < 3; ++i) {
        Vantor::Sprite* sparkle = m_ConsoleSparkles[i].get();
        if (!sparkle)
            continue;
        sparkle->setPosition(xs[i], cy);
        // The same sprites serve for every hint, so what is left of an earlier run is cancelled
        // and the obsolete mark cleared before new modifiers are added.
        sparkle->cancelAnimations();
        sparkle->becomeChildOf(this);
        sparkle->setObsolete(false);
        auto group = std::make_shared<Vantor::ModifierGroup>("SparkleConsoleItem", true);
        animationGroup()->addChild(group);
        const float alpha = sparkle->color().alpha();
        group->addChild(Vantor::ModifierAlpha::create(sparkle, alpha, 1.0f, kHintSparkleFadeInMs));
        group->addChild(Vantor::ModifierFrame::create(sparkle, kHintSparkleFrameMs));
        // The waits are 0, 1500 and 3000 ms, which makes the sparkles go out one after another.
        // The fade hangs on the wait and the call to onConsoleSparkleDone on the fade.
        auto wait = Vantor::ModifierDelay::create(static_cast<int>(i) * kHintSparkleStaggerMs);
        auto fade = Vantor::ModifierAlpha::create(sparkle, alpha, 0.0f, kHintSparkleFadeOutMs);
        fade->addChild(Vantor::createMethodModifier(this, &SceneGameBonus::onConsoleSparkleDone));
        wait->addChild(fade);
        group->addChild(wait);
    }
}

} // namespace nookery6
