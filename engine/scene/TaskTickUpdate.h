#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/runtime/iTask.h"

#include <memory>

namespace Vantor {

class AnimTree;
class GameNode;

// Advances the game tree once a frame: every node that is not suspended
// (visible or not) gets the elapsed time; then the animation tree.
class TaskTickUpdate : public iTask {
public:
    explicit TaskTickUpdate(SmartPtr<GameNode> gameTree, std::shared_ptr<AnimTree> animTree = {})
        : m_gameTree(std::move(gameTree)), m_animTree(std::move(animTree))
    {
    }

    void update(int milliseconds) override;

private:
    SmartPtr<GameNode> m_gameTree;
    std::shared_ptr<AnimTree> m_animTree;
};

} // namespace Vantor
