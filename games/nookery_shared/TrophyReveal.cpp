/*
 * Builds the whole trophy reveal in one call as a chain of nested delays under the scene's group,
 * which then plays without further help from here. The callbacks decide which trophies take part
 * and what is animated.
 */
#include "games/nookery_shared/TrophyReveal.h"

#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/sound/ModifierSound.h"

namespace nookery_shared {

void TrophyReveal::start(Vantor::ModifierGroup& sceneGroup, const TrophyRevealRow& row, int trophies,
                         const std::function<bool(int)>& markIfNew,
                         const std::function<Vantor::GraphicsSettings*(int)>& trophyAt,
                         const std::shared_ptr<Vantor::Modifier>& whenShown)
{
    auto sequence = std::make_shared<Vantor::ModifierGroup>("Show New Trophies", true);
    sceneGroup.addChild(sequence);
    // Each delay follows the one before, so the trophies come one by one.
    std::shared_ptr<Vantor::Modifier> last = sequence;
    for (int i = 0; i < trophies; ++i) {
        // Asked while the chain is built, not while it plays, so a reveal that is cut short still
        // leaves its trophies marked as seen.
        if (!markIfNew(i))
            continue;
        auto delay = Vantor::ModifierDelay::create(kStepMs);
        last->addChild(delay);
        delay->addChild(Vantor::ModifierSound::create("scenegame", "SFX_get_trophy", Vantor::ModifierSound::kOnce));
        if (Vantor::GraphicsSettings* trophy = trophyAt(i)) {
            delay->addChild(Vantor::ModifierScale::create(trophy, row.startScale, row.endScale, kAppearMs));
            delay->addChild(Vantor::ModifierAlpha::create(trophy, 0.0f, 1.0f, kAppearMs));
        }
        // The next new trophy hangs under this delay and skipped ones add no pause: if only
        // trophies 1 and 4 are new, they start at 900 and 1800 ms.
        last = delay;
    }
    // A sibling of the last trophy's 600 ms animations, so it starts alongside them rather than
    // after they finish.
    if (whenShown)
        last->addChild(whenShown);
}

} // namespace nookery_shared
