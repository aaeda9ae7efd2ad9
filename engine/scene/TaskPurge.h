#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/runtime/iTask.h"

#include <memory>

namespace Vantor {

class AnimTree;
class GameNode;
class LuaState;

// Removes the nodes marked obsolete at the end of every frame, then the
// finished and cancelled modifiers. It keeps the Lua state alive while it
// runs, so the nodes' tables outlive their release.
class TaskPurge : public iTask {
public:
    TaskPurge(SmartPtr<GameNode> gameTree, std::shared_ptr<LuaState> lua, std::shared_ptr<AnimTree> animTree = {})
        : m_gameTree(std::move(gameTree)), m_animTree(std::move(animTree)), m_lua(std::move(lua))
    {
    }

    void update(int milliseconds) override;

private:
    SmartPtr<GameNode> m_gameTree;
    std::shared_ptr<AnimTree> m_animTree;
    std::shared_ptr<LuaState> m_lua;
};

} // namespace Vantor
