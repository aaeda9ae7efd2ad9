#pragma once
#include "engine/scene/Modifier.h"

namespace Vantor {

// The step that only waits. Time past its end is not passed on: its
// followers start on the next pass.
class ModifierDelay : public Modifier {
public:
    explicit ModifierDelay(int ms) : m_remaining(ms < 1 ? 0 : ms) {}
    static std::shared_ptr<ModifierDelay> create(int ms) { return std::make_shared<ModifierDelay>(ms); }

    void update(int ms) override;
    std::string toString() const override;

    int remaining() const { return m_remaining; }

private:
    int m_remaining;
};

} // namespace Vantor
