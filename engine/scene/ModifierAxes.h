#pragma once
#include "engine/scene/ModifierFraction.h"
#include "engine/scene/WithAttributes.h"

namespace Vantor {

// A fraction kind that moves a pair of attribute values (x and y) from a
// start to an end; only the axes whose flag is set are written. The kinds
// say which pair (scale, skew).
class ModifierAxes : public WithAttributes<ModifierFraction> {
public:
    void start() override;
    void update(int ms) override;
    void finish() override;
    std::string toString() const override;

    // Which axes change.
    void setAxes(bool x, bool y)
    {
        m_axisX = x;
        m_axisY = y;
    }
    bool axisX() const { return m_axisX; }
    bool axisY() const { return m_axisY; }

protected:
    ModifierAxes(GraphicsSettings* attributes, float fromX, float fromY, float toX, float toY, int duration,
                 Easing easing);
    virtual float currentX(const GraphicsSettings& settings) const = 0;
    virtual float currentY(const GraphicsSettings& settings) const = 0;
    virtual void applyX(GraphicsSettings& settings, float value) const = 0;
    virtual void applyY(GraphicsSettings& settings, float value) const = 0;

private:
    template <class Value>
    void apply(Value value);

    float m_fromX;
    float m_fromY;
    float m_toX;
    float m_toY;
    bool m_axisX = true;
    bool m_axisY = true;
};

// Scales drawing attributes.
class ModifierScale : public ModifierAxes {
public:
    ModifierScale(GraphicsSettings* attributes, float fromX, float fromY, float toX, float toY, int duration,
                  Easing easing)
        : ModifierAxes(attributes, fromX, fromY, toX, toY, duration, easing)
    {
    }
    // Both axes from → to, linear.
    static std::shared_ptr<ModifierScale> create(GraphicsSettings* attributes, float from, float to, int duration);
    // From the current scale when it starts; the builder sets the target.
    static std::shared_ptr<ModifierScale> create(Easing easing, float toX, float toY, int duration);
    // A 300 ms change between two given scales.
    static std::shared_ptr<ModifierScale> create(Easing easing, float fromX, float fromY, float toX, float toY);

protected:
    float currentX(const GraphicsSettings& settings) const override { return settings.scaleX(); }
    float currentY(const GraphicsSettings& settings) const override { return settings.scaleY(); }
    void applyX(GraphicsSettings& settings, float value) const override { settings.setScaleX(value); }
    void applyY(GraphicsSettings& settings, float value) const override { settings.setScaleY(value); }
};

// Skews drawing attributes.
class ModifierSkew : public ModifierAxes {
public:
    ModifierSkew(GraphicsSettings* attributes, float fromX, float fromY, float toX, float toY, int duration,
                 Easing easing)
        : ModifierAxes(attributes, fromX, fromY, toX, toY, duration, easing)
    {
    }
    // From the current skew when it starts; the builder sets the target.
    static std::shared_ptr<ModifierSkew> create(Easing easing, float toX, float toY, int duration);

protected:
    float currentX(const GraphicsSettings& settings) const override { return settings.skewX(); }
    float currentY(const GraphicsSettings& settings) const override { return settings.skewY(); }
    void applyX(GraphicsSettings& settings, float value) const override { settings.setSkewX(value); }
    void applyY(GraphicsSettings& settings, float value) const override { settings.setSkewY(value); }
};

} // namespace Vantor
