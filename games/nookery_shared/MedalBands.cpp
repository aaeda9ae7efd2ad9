/*
 * Turns a round's score into a medal and the medal into a picture frame for the running game. A
 * score of 13 gives silver, which is frame 1 in Nookery6 and frame 2 in Nookery5.
 */
#include "games/nookery_shared/MedalBands.h"

#include "engine/frame/core/Log.h"

#include <array>

namespace nookery_shared {

namespace {

// Nookery6's star has bronze, silver and gold frames and is hidden without
// a medal; Nookery5's window star keeps an empty frame 0.
constexpr std::array<MedalFrames, 2> kFrames = {{
    {Vantor::EngineVariant::Nookery6, -1, 0, 1, 2},
    {Vantor::EngineVariant::Nookery5, 0, 1, 2, 3},
}};

} // namespace

std::optional<Medal> medalForScore(int score)
{
    // The tests run upwards, so each needs just its upper limit; negative scores also end here as
    // no medal.
    if (score < 10)
        return Medal::None;
    if (score <= 12)
        return Medal::Bronze;
    if (score <= 14)
        return Medal::Silver;
    if (score == 15)
        return Medal::Gold;
    return std::nullopt;
}

int MedalFrames::frameOf(Medal medal) const
{
    switch (medal) {
    case Medal::Bronze: return bronze;
    case Medal::Silver: return silver;
    case Medal::Gold: return gold;
    case Medal::None: break;
    }
    return none;
}

const MedalFrames* medalFramesOf(Vantor::EngineVariant game)
{
    for (const MedalFrames& row : kFrames)
        if (row.game == game)
            return &row;
    // Callers must expect null. A found row points into the constant table and stays valid for the
    // whole run.
    return nullptr;
}

const MedalFrames* medalFrames()
{
    const MedalFrames* row = medalFramesOf(Vantor::engineVariant());
    if (!row)
        Vantor::log("medalFrames: the running game has no medal frames");
    return row;
}

} // namespace nookery_shared
