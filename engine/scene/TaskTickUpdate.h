#pragma once
#include "engine/frame/RefCountable.h"
#include "engine/frame/iTask.h"

namespace Vantor {

class GameNode;

// Advances the game tree once a frame: every node that is not suspended
// (visible or not) gets the elapsed time.
class TaskTickUpdate : public iTask {
public:
    explicit TaskTickUpdate(SmartPtr<GameNode> gameTree) : m_gameTree(std::move(gameTree)) {}

    void update(int milliseconds) override;

private:
    SmartPtr<GameNode> m_gameTree;
};

} // namespace Vantor
