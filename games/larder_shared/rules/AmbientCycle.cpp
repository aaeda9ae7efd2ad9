/*
 * Picks a random sound from those not yet played and sets the clock time of the next one.
 */
#include "games/larder_shared/rules/AmbientCycle.h"

#include <utility>

namespace larder_shared {

namespace {

constexpr int32_t kFirstBase = 20;
constexpr int32_t kFirstSpread = 20;

} // namespace

AmbientCycle::AmbientCycle(const ShopRhythm& rhythm, Draw draw) : m_rhythm(rhythm), m_draw(std::move(draw)) {}

void AmbientCycle::refill()
{
    m_left.clear();
    for (int32_t n = 0; n < m_rhythm.ambientSounds; ++n)
        m_left.push_back(n);
}

void AmbientCycle::start(int32_t timeLeft)
{
    refill();
    // With 180 seconds left and a draw of 5, the first sound is due at 155.
    m_nextAt = timeLeft - m_draw(kFirstSpread) - kFirstBase;
}

int32_t AmbientCycle::second(int32_t timeLeft)
{
    if (timeLeft > m_nextAt)
        return -1;
    if (m_left.empty())
        refill();
    // Still empty after a refill when the game has no ambient sounds.
    if (m_left.empty())
        return -1;
    const auto taken = m_left.begin() + m_draw(int32_t(m_left.size()) - 1);
    const int32_t sound = *taken;
    m_left.erase(taken);
    m_nextAt = timeLeft - m_draw(m_rhythm.gapSpread) - m_rhythm.gapBase;
    return sound;
}

} // namespace larder_shared
