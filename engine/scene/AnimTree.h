#pragma once
#include "engine/scene/ModifierGroup.h"

#include <memory>

namespace Vantor {

class LuaState;

// The root of all modifiers: the group "Animation Tree", advanced once a
// frame by the tick-update task and purged by the purge task. It also keeps
// the state of the step builder that animation descriptions drive: the
// anchor new steps join, and the open simultaneous block. Its Lua functions
// ("vtx.pauseAnimation", "vtx.cancelAnimation", "vtx.completeAnimation",
// "vtx.completeAnimations") reach animations by their group's name.
class AnimTree : public ModifierGroup {
public:
    // Registers the Lua functions in the state's "vtx" table.
    explicit AnimTree(std::shared_ptr<LuaState> lua);
    // A tree that is its own root.
    static std::shared_ptr<AnimTree> create(std::shared_ptr<LuaState> lua);

    bool isFinished() const override { return false; }

    int tick() const { return m_tick; }
    // One frame: unless paused, the next tick and the list update.
    void advance(int ms);
    // Removes the finished and cancelled modifiers at and below m.
    static void purge(const ModifierPtr& modifier);
    // Jumps every unfinished modifier below m to its end state at once; the
    // modifiers reached are added to visited, when given.
    void complete(const ModifierPtr& modifier, std::size_t* visited = nullptr);
    void completeAll(std::size_t* visited = nullptr) { complete(self(), visited); }
    // The named group in the application's tree; empty without one.
    static ModifierPtr findAnimation(const std::string& name, std::size_t* visited = nullptr);

    // A group that leaves the tree once empty, added under the parent.
    static std::shared_ptr<ModifierGroup> addGroup(const ModifierPtr& parent, const std::string& name);
    // Opens a named group under the parent; the following steps join it.
    void beginAnimation(const std::string& name, const ModifierPtr& parent);
    // Adds one step for the node after the anchor (or beside the block's
    // last step); returns the modifier.
    ModifierPtr addAnimation(GameNode* node, const ModifierPtr& modifier, int duration);
    void setAnchor(const ModifierPtr& modifier) { m_anchor = modifier; }
    const ModifierPtr& anchor() const { return m_anchor; }
    // Steps added from here on run side by side...
    void beginSimultaneous();
    // ...until this closes the block with a delay as long as its longest
    // step, which becomes the anchor.
    void endSimultaneous(GameNode* node);

    // The group under which scripts begin their animations: the current
    // scene's, as the scene manager sets it, else the tree itself.
    ModifierPtr currentSceneGroup();
    void setCurrentSceneGroup(const std::weak_ptr<ModifierGroup>& group) { m_sceneGroup = group; }

private:
    // Purges below m, each list in one pass, then runs m's end actions when
    // it is finished or cancelled; true when m is to leave.
    static bool purgeBelowAndEnd(const ModifierPtr& modifier);

    int m_tick = 0;
    std::shared_ptr<LuaState> m_lua;
    ModifierPtr m_anchor;
    ModifierPtr m_last;
    int m_longest = 0;
    bool m_simultaneous = false;
    std::weak_ptr<ModifierGroup> m_sceneGroup;
};

} // namespace Vantor
