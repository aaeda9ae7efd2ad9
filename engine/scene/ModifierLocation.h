#pragma once
#include "engine/scene/ModifierFraction.h"

namespace Vantor {

// Moves the target node; only the axes whose flag is set are written, so
// other code may move the node along the other axis meanwhile.
class ModifierLocation : public ModifierFraction {
public:
    void setAxes(bool moveX, bool moveY)
    {
        m_moveX = moveX;
        m_moveY = moveY;
    }
    bool moveX() const { return m_moveX; }
    bool moveY() const { return m_moveY; }
    // The straight-line length of the movement.
    virtual float length() const = 0;

protected:
    ModifierLocation(float fromX, float fromY, int duration, Easing easing)
        : ModifierFraction(duration, 1, easing), m_fromX(fromX), m_fromY(fromY)
    {
    }
    void start() override;
    // Sets the flagged coordinates of the target.
    void apply(float x, float y);

    float m_fromX;
    float m_fromY;

private:
    bool m_moveX = true;
    bool m_moveY = true;
};

// A move along a straight line.
class ModifierLocationLine : public ModifierLocation {
public:
    ModifierLocationLine(float fromX, float fromY, float toX, float toY, int duration, Easing easing)
        : ModifierLocation(fromX, fromY, duration, easing), m_toX(toX), m_toY(toY)
    {
    }
    // Each axis moves only when its start and end differ.
    static std::shared_ptr<ModifierLocationLine> create(GameNode* node, float fromX, float fromY, float toX, float toY,
                                                        int duration, int style);
    // Horizontal only, linear.
    static std::shared_ptr<ModifierLocationLine> create(GameNode* node, float fromX, float toX, int duration);
    // Horizontal only from where the node is, over 2700 ms.
    static std::shared_ptr<ModifierLocationLine> create(GameNode* node, float toX);
    // From where the node is when it starts; an offset when relative.
    static std::shared_ptr<ModifierLocationLine> create(GameNode* node, float toX, float toY, int duration,
                                                        bool relative, int style);

    void update(int ms) override;
    void finish() override;
    float length() const override;

private:
    float m_toX;
    float m_toY;
};

} // namespace Vantor
