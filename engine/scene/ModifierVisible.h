#pragma once
#include "engine/scene/Modifier.h"

namespace Vantor {

// Shows, hides or flips the visibility of its node when it is reached.
class ModifierVisible : public Modifier {
public:
    enum Action { kHide = 0, kShow = 1, kFlip = 2 };

    explicit ModifierVisible(int action) : m_action(action) {}
    static std::shared_ptr<ModifierVisible> create(GameNode* node);

    void update(int) override { finishOnUpdate(); }
    void finish() override;
    std::string toString() const override;

private:
    int m_action;
};

} // namespace Vantor
