#pragma once
#include "engine/scene/Easing.h"
#include "engine/scene/WithAttributes.h"

namespace Vantor {

// Turns drawing attributes towards an angle over a time, or without end at
// one full turn per period. Angles in radians.
class ModifierRotation : public WithAttributes<Modifier> {
public:
    ModifierRotation(GraphicsSettings* attributes, float from, float to, int duration, bool continuous);
    // From the current rotation when it starts; an offset when relative.
    static std::shared_ptr<ModifierRotation> create(GraphicsSettings* attributes, float angle, int duration,
                                                    bool relative);
    // One full turn per period, from the start angle, until cancelled.
    static std::shared_ptr<ModifierRotation> create(GraphicsSettings* attributes, int period, bool clockwise,
                                                    float startAngle);

    void start() override;
    void update(int ms) override;
    void finish() override;
    std::string toString() const override;

    void setEasing(const Easing& easing) { m_easing = easing; }

private:
    float endAngle() const { return hasOption(kRelativeEnd) ? m_to + m_from : m_to; }
    void apply(float angle);

    float m_from;
    // The end angle, or the direction (+1, -1) when continuous.
    float m_to;
    int m_elapsed = 0;
    int m_duration;
    Easing m_easing;
    bool m_continuous;
};

} // namespace Vantor
