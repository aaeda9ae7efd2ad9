#pragma once
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundNode.h"

#include <memory>
#include <string>

namespace nookery6 {

class SceneGameBase;

// The cursor kind of a location's tool type word ("spinner" 7 with a
// needle, "animator" 8, "pointer" 6, any other -1).
struct ProximityKind {
    int kind;
    bool hasNeedle;
};
ProximityKind proximityKind(const std::string& typeWord);

// The proximity cursor of a round, as far as the round base starts and
// ends it: a themed picture that shows once activated and hides when
// reset. Its following of the mouse, its beeps and its timed chain come
// with the round's tools.
class ProximitySensor : public Vantor::Sprite {
public:
    ProximitySensor(float x, float y, std::string cursorName, std::string needleImage, int kind,
                    std::shared_ptr<Vantor::Image> image);

    // Back to its start: hidden, nothing found, no beep.
    virtual void reset();
    // Shows the cursor aimed at the target point of location n; true when
    // it runs.
    bool activate(float targetX, float targetY, int location);

    const std::string& cursorName() const { return m_cursorName; }
    const std::string& needleImage() const { return m_needleImage; }
    bool isRunning() const { return m_running; }

    // 6 pointer, 7 spinner, 8 animator, -1 a kind that never beeps.
    int kind;
    SceneGameBase* round = nullptr;
    // The beep, made by the tool when it first beeps.
    Vantor::SmartPtr<Vantor::SoundNode> beepSound;
    int foundCount = 0;

private:
    std::string m_cursorName;
    std::string m_needleImage;
    bool m_running = false;
};

} // namespace nookery6
