/*
 * Holds the thermometer and camera settings of each game as constant rows and picks the one whose
 * game tag equals the running engine variant.
 */
#include "games/nookery_shared/ToolRules.h"

#include "engine/frame/core/Log.h"

namespace nookery_shared {

namespace {

// The limits must fall from first to last, since a level is the first entry the distance exceeds:
// 120 is not above 250, 200 or 150 but is above 100, which gives level 3.
constexpr std::array<float, 7> kHeatLimits{250.0f, 200.0f, 150.0f, 100.0f, 75.0f, 50.0f, 25.0f};

} // namespace

const ToolRules kNookery6Tools{
    .game = Vantor::EngineVariant::Nookery6,
    .heatLimits = kHeatLimits,
    .flashMs = 3000,
    .flashAlpha = 0.9f,
    .copyFadeMs = 1000,
    .flashDelayMs = 200,
    .flashHoldsWhilePaused = false,
    .thermometerSound = "SFX_get_thermometer",
    .cameraSounds = {"SFX_INSTANT_PHOTO", "SFX_CAMERA_FLASH"},
};

const ToolRules kNookery5Tools{
    .game = Vantor::EngineVariant::Nookery5,
    .heatLimits = kHeatLimits,
    .flashMs = 3000,
    .flashAlpha = 0.9f,
    .copyFadeMs = 1000,
    .flashDelayMs = 200,
    .flashHoldsWhilePaused = true,
    .thermometerSound = "SFX_get_thermometer",
    .cameraSounds = {"SFX_camera_flash", ""},
};

const ToolRules* toolRules()
{
    const Vantor::EngineVariant game = Vantor::engineVariant();
    for (const ToolRules* rules : {&kNookery6Tools, &kNookery5Tools})
        if (rules->game == game)
            return rules;
    // Reached when neither row matches, so callers have to check for null before they read a
    // setting.
    Vantor::log("toolRules: the running game has no tool rules");
    return nullptr;
}

} // namespace nookery_shared
