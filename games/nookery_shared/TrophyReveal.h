#pragma once
#include <functional>
#include <memory>

namespace Vantor {
class GraphicsSettings;
class Modifier;
class ModifierGroup;
} // namespace Vantor

namespace nookery_shared {

// What differs between the games' trophy reveals: the scale a new trophy
// grows from and the one it settles at (each game fills its own row).
struct TrophyRevealRow {
    float startScale;
    float endScale;
};

// The trophy room's reveal of the trophies earned since the last visit, as
// one chain in the scene's group "Show New Trophies": every new trophy is
// marked seen at once, then, 900 ms after the one before (the first 900 ms
// after the start), plays "SFX_get_trophy" of "scenegame", scales from the
// row's start to its end and fades in over 600 ms. `whenShown` runs when
// the last delay ends, or at once when nothing is new.
//
// `markIfNew` (trophy index) answers whether the trophy is earned and not
// yet seen, and marks it seen when it is; `trophyAt` gives the trophy's
// drawing attributes (null skips its animation).
class TrophyReveal {
public:
    static constexpr int kStepMs = 900;
    static constexpr int kAppearMs = 600;

    static void start(Vantor::ModifierGroup& sceneGroup, const TrophyRevealRow& row, int trophies,
                      const std::function<bool(int)>& markIfNew,
                      const std::function<Vantor::GraphicsSettings*(int)>& trophyAt,
                      const std::shared_ptr<Vantor::Modifier>& whenShown);
};

} // namespace nookery_shared
