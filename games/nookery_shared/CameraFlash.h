#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace nookery_shared {

struct ToolRules;

// The camera's white-out: an overlay over the scene that fades from the
// game's flash alpha to nothing, with copies of the wanted items drawn
// above it that fade out over the last part of the flash. The round makes
// the copies and places them; this keeps the time and the alphas, and at
// the end hides the overlay and drops the copies. Main thread only.
class CameraFlash {
public:
    explicit CameraFlash(const ToolRules& rules) : m_rules(&rules) {}

    // The flash starts: the overlay shows at the flash alpha; copies from
    // an earlier flash are dropped.
    void start(Vantor::SmartPtr<Vantor::Sprite> overlay);
    // A copy above the overlay, at the flash alpha.
    void addCopy(Vantor::SmartPtr<Vantor::Sprite> copy);
    // Runs the fade; `paused`: the round stands still (the game's row says
    // whether the flash does too).
    void update(int elapsedMs, bool paused);
    // Ends the flash at once: the overlay hidden (its alpha back), the
    // copies marked obsolete and dropped.
    void finish();

    bool isActive() const { return m_active; }
    int timeLeft() const { return m_timeLeft; }
    const std::vector<Vantor::SmartPtr<Vantor::Sprite>>& copies() const { return m_copies; }
    bool isCopy(const Vantor::GameNode* node) const;

private:
    void finishCopies();

    const ToolRules* m_rules;
    bool m_active = false;
    int m_timeLeft = 0;
    Vantor::SmartPtr<Vantor::Sprite> m_overlay;
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> m_copies;
};

} // namespace nookery_shared
