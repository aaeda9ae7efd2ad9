#pragma once
#include "engine/scene/Modifier.h"
#include "engine/scene/Sprite.h"

namespace Vantor {

// Pulses the alpha of one or more sprites: hold at A, fade to B, hold at B,
// fade back to A, over and over (or for a number of cycles). Completing it
// restores A.
class ModifierBlink : public Modifier {
public:
    ModifierBlink(float alphaA, float alphaB, int fadeUp, int fadeDown, int holdB, int holdA);
    static std::shared_ptr<ModifierBlink> create(Sprite* sprite, float alphaA, float alphaB, int fadeUp, int fadeDown,
                                                 int holdB, int holdA);

    void update(int ms) override;
    void finish() override;
    // Adds the sprite to the blinking ones; the own target stays empty.
    void setTarget(GameNode* node) override;
    void cancelFor(const GameNode* node, std::size_t* visited = nullptr) override;

    // New times at B and at A; a hold under way keeps the length it began with.
    void setHoldTimes(int holdB, int holdA);
    // When positive, the blink ends after this many cycles.
    void setMaxCycles(int cycles) { m_maxCycles = cycles; }
    float current() const { return m_current; }

private:
    unsigned lengthOf(int phase) const;
    void apply(float alpha);

    unsigned m_phaseTime = 0;
    unsigned m_phaseLength = 0;
    int m_phase = 0;
    float m_alphaA;
    float m_alphaB;
    float m_current;
    int m_fadeUp;
    int m_fadeDown;
    int m_holdB;
    int m_holdA;
    int m_cycles = 0;
    int m_maxCycles = -1;
    // Held as nodes, so that a node can be recognised while it is destroyed.
    VtVector<WeakPtr<GameNode>> m_targets;
};

} // namespace Vantor
