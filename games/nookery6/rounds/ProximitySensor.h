#pragma once
#include "engine/scene/Sprite.h"
#include "engine/sound/SoundNode.h"

#include <memory>
#include <string>

namespace Vantor {
class Label;
class Modifier;
} // namespace Vantor

namespace nookery6 {

class SceneGameBase;

// The cursor kind of a location's tool type word ("spinner" 7 with a
// needle, "animator" 8, "pointer" 6, any other -1).
struct ProximityKind {
    int kind;
    bool hasNeedle;
};
ProximityKind proximityKind(const std::string& typeWord);

// The beep of location 1-16 ("SFX_CURSOR_POCKETWATCH" ...); empty for any
// other number.
std::string proximityBeepSound(int location);

// The proximity cursor of a round: the location's themed picture that
// follows the mouse while the tool runs and shows how near the nearest
// wanted item is. A pointer turns towards it and animates faster, a
// spinner's needle turns faster, an animator's script animation runs
// faster, and a looped beep rises in pitch. It lasts 40 s (blinking over
// its last four) unless the round ends it earlier; the round builds it,
// feeds it the distance and ends it. Each nearness band keeps one
// animation: a new band replaces the one before. Main thread only.
class ProximitySensor : public Vantor::Sprite {
public:
    static constexpr int kPointer = 6;
    static constexpr int kSpinner = 7;
    static constexpr int kAnimator = 8;
    static constexpr int kLifeMs = 40000;

    ProximitySensor(float x, float y, std::string cursorName, std::string needleImage, int kind,
                    std::shared_ptr<Vantor::Image> image);
    ~ProximitySensor() override;

    // Back to rest: frame 0 and no animation for a pointer (which also
    // ends its 40-second chain), the blowfish's frame 0, full alpha, no
    // beep. It stays where and as visible as it is.
    void reset() override;
    // Shows the cursor for location 1-16 (its beep) and starts its
    // 40-second life; false when it already shows. The target point is
    // not used.
    bool activate(float targetX, float targetY, int location);
    // Follows the mouse within the 800 x 600 screen, with the theme's
    // offset; nothing while hidden.
    void followMouse(float x, float y);
    // The distance to the nearest wanted item's position: sets the beep.
    void setDistance(float distance);
    // Records a distance without beeping (nothing wanted).
    void setDistanceDirectly(float distance) { m_distance = distance; }
    // Turns the pointer from the mouse towards the item point and sets its
    // frame animation by the distance.
    void updatePointer(float mouseX, float mouseY, float itemX, float itemY);
    void updateSpinner();
    void updateAnimator();

    const std::string& cursorName() const { return m_cursorName; }
    const std::string& needleImage() const { return m_needleImage; }
    Vantor::Sprite* needle() const { return m_needle.get(); }
    Vantor::Label* label() const { return m_label.get(); }
    float distance() const { return m_distance; }
    int beepLevel() const { return m_beepLevel; }
    float lastAngle() const { return m_lastAngle; }
    int spinPeriod() const { return m_spinPeriod; }
    int animationInterval() const { return m_animationInterval; }

    // 6 pointer, 7 spinner, 8 animator, -1 a kind that never beeps.
    int kind;
    SceneGameBase* round = nullptr;
    Vantor::SmartPtr<Vantor::SoundNode> beepSound;
    Vantor::SmartPtr<Vantor::SoundNode> puffSound;
    int foundCount = 0;

private:
    // One blink of the last seconds: towards faint, or back.
    void blink();
    // Adds the modifier to the application's animations; it replaces the
    // one in `slot`, which is cancelled.
    void runReplacing(std::weak_ptr<Vantor::Modifier>& slot, const std::shared_ptr<Vantor::Modifier>& modifier);
    // Blinks from 36 s, then the round ends the tool at 40 s; every step
    // is bound to the cursor, so cancelling the cursor's animations ends
    // the chain.
    void startLifeChain();
    void endLife();
    void puff();
    std::string soundKey() const;
    void stopBeep();

    std::string m_cursorName;
    std::string m_needleImage;
    Vantor::SmartPtr<Vantor::Sprite> m_needle;
    Vantor::SmartPtr<Vantor::Label> m_label;
    int m_beepLevel = -1;
    float m_lastAngle = 0.0f;
    float m_distance = 9999.0f;
    int m_spinPeriod = 0;
    int m_animationInterval = 0;
    std::weak_ptr<Vantor::Modifier> m_turn;
    std::weak_ptr<Vantor::Modifier> m_frames;
    std::weak_ptr<Vantor::Modifier> m_spin;
};

} // namespace nookery6
