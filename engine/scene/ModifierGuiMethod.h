#pragma once
#include "engine/scene/Modifier.h"
#include "engine/scene/iGuiMethod.h"

#include <memory>

namespace Vantor {

// A step of an animation that fires a command method when the animation
// reaches it: the callback gets the target and the modifier itself. It acts
// at most once. Main thread only.
class ModifierGuiMethod : public Modifier, public iGuiMethod {
public:
    ModifierGuiMethod(ToStringable* target, Callback callback);

    static std::shared_ptr<ModifierGuiMethod> create(ToStringable* target, Callback callback);

    // The command method's target; the modifier itself aims at no node.
    using iGuiMethod::setTarget;
    using iGuiMethod::target;

    void update(int) override { finishOnUpdate(); }
    void finish() override;
    void cancelFor(const GameNode* node, std::size_t* visited = nullptr) override;
    // Nookery5 adds the callback's address and the target.
    std::string toString() const override;

    // What the callback receives as its argument: the modifier itself, until
    // a cancellation for it as a node clears it.
    ToStringable* argument() const { return m_argument; }

private:
    ToStringable* m_argument;
};

} // namespace Vantor
