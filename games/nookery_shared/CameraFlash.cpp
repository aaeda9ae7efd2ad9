/*
 * Runs a timed flash: an overlay fades evenly from flashAlpha while added copies hold that alpha
 * until the last copyFadeMs. start() comes before addCopy(), since it discards earlier copies, and
 * update() counts the time down to finish().
 */
#include "games/nookery_shared/CameraFlash.h"

#include "games/nookery_shared/ToolRules.h"

#include <algorithm>

namespace nookery_shared {

void CameraFlash::start(Vantor::SmartPtr<Vantor::Sprite> overlay)
{
    finishCopies();
    m_active = true;
    m_timeLeft = m_rules->flashMs;
    m_overlay = std::move(overlay);
    if (m_overlay) {
        m_overlay->setAlpha(m_rules->flashAlpha);
        m_overlay->setVisible(true);
    }
}

void CameraFlash::addCopy(Vantor::SmartPtr<Vantor::Sprite> copy)
{
    // Null copies are refused because the later loops use each copy unchecked.
    if (!copy)
        return;
    copy->setAlpha(m_rules->flashAlpha);
    m_copies.push_back(std::move(copy));
}

void CameraFlash::update(int elapsedMs, bool paused)
{
    if (!m_active || (paused && m_rules->flashHoldsWhilePaused))
        return;
    m_timeLeft -= elapsedMs;
    // Ending here keeps the time left positive for the fades below. With flashMs 1000 and 250
    // left, the overlay has a quarter of flashAlpha.
    if (m_timeLeft <= 0) {
        finish();
        return;
    }
    if (m_overlay)
        m_overlay->setAlpha(static_cast<float>(m_timeLeft) / static_cast<float>(m_rules->flashMs)
                            * m_rules->flashAlpha);
    if (m_timeLeft < m_rules->copyFadeMs)
        for (const auto& copy : m_copies)
            copy->setAlpha(static_cast<float>(m_timeLeft) / static_cast<float>(m_rules->copyFadeMs)
                           * m_rules->flashAlpha);
}

void CameraFlash::finish()
{
    m_active = false;
    m_timeLeft = 0;
    if (m_overlay) {
        // Full alpha is restored on the hidden overlay.
        m_overlay->setAlpha(m_rules->flashAlpha);
        m_overlay->setVisible(false);
    }
    finishCopies();
}

void CameraFlash::finishCopies()
{
    for (const auto& copy : m_copies)
        copy->setObsolete(true);
    m_copies.clear();
}

bool CameraFlash::isCopy(const Vantor::GameNode* node) const
{
    return std::any_of(m_copies.begin(), m_copies.end(), [node](const auto& copy) { return copy.get() == node; });
}

} // namespace nookery_shared
