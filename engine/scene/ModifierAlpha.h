#pragma once
#include "engine/scene/ModifierFraction.h"
#include "engine/scene/WithAttributes.h"

namespace Vantor {

// Fades the alpha of drawing attributes.
class ModifierAlpha : public WithAttributes<ModifierFraction> {
public:
    ModifierAlpha(GraphicsSettings* attributes, float from, float to, int duration);
    static std::shared_ptr<ModifierAlpha> create(GraphicsSettings* attributes, float from, float to, int duration);
    // From the alpha the attributes have when the fade starts.
    static std::shared_ptr<ModifierAlpha> create(GraphicsSettings* attributes, float to, int duration, bool relative);

    void start() override;
    void update(int ms) override;
    void finish() override;
    std::string toString() const override;

private:
    float m_from;
    float m_to;
};

} // namespace Vantor
