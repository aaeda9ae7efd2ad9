#pragma once
#include "engine/scene/Modifier.h"

namespace Vantor {

// Moves its node to another place in the node tree when it is reached:
// below a reference node (last or first child) or beside it.
class ModifierRelinkNode : public Modifier {
public:
    enum Mode { kLastChildOf = 0, kFirstChildOf = 1, kInFrontOf = 2, kBehind = 3 };

    ModifierRelinkNode(int mode, GameNode* reference, bool keepPosition)
        : m_mode(mode), m_reference(reference), m_keepPosition(keepPosition)
    {
    }

    void update(int) override { finishOnUpdate(); }
    void finish() override;
    std::string toString() const override;

private:
    int m_mode;
    WeakPtr<GameNode> m_reference;
    bool m_keepPosition;
};

} // namespace Vantor
