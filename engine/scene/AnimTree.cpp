#include "engine/scene/AnimTree.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaStackGuard.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/scene/ModifierDelay.h"
#include "platform/lua/RawFields.h"

#include <vector>

namespace Vantor {

namespace {

// The named animation of the first argument (a string or a number). The
// search goes through the whole tree: each modifier looked at is charged as
// an instruction, after the search; meanwhile only the tree holds what was
// found, as a charge past the budget unwinds without destructors.
ModifierPtr animationArgument(lua_State* L)
{
    std::size_t visited = 0;
    Modifier* found = AnimTree::findAnimation(luaL_checkstring(L, 1), &visited).get();
    chargeScript(L, visited);
    return found ? found->self() : nullptr;
}

int pauseAnimation(lua_State* L)
{
    ModifierPtr animation = animationArgument(L);
    bool paused = lua_gettop(L) < 2 || lua_toboolean(L, 2);
    if (animation)
        animation->setPaused(paused);
    return 0;
}

int cancelAnimation(lua_State* L)
{
    if (ModifierPtr animation = animationArgument(L))
        animation->setCancelled(true);
    return 0;
}

int completeAnimation(lua_State* L)
{
    ModifierPtr animation = animationArgument(L);
    std::shared_ptr<AnimTree> tree = applicationAnimTree();
    if (animation && tree)
        tree->complete(animation);
    return 0;
}

// The walk goes through the whole tree: each modifier it reaches is charged
// as an instruction, after it and after the tree is let go, as a charge past
// the budget unwinds without destructors.
int completeAnimations(lua_State* L)
{
    std::size_t visited = 0;
    if (std::shared_ptr<AnimTree> tree = applicationAnimTree())
        tree->completeAll(&visited);
    chargeScript(L, visited);
    return 0;
}

const luaL_Reg kAnimTreeFunctions[] = {
    {"pauseAnimation", pauseAnimation},
    {"cancelAnimation", cancelAnimation},
    {"completeAnimation", completeAnimation},
    {"completeAnimations", completeAnimations},
    {nullptr, nullptr},
};

} // namespace

AnimTree::AnimTree(std::shared_ptr<LuaState> lua) : ModifierGroup("Animation Tree", false), m_lua(std::move(lua))
{
    lua_State* L = m_lua ? m_lua->interpreter() : nullptr;
    if (!L)
        return;
    LuaStackGuard guard(L);
    platform::pushRawGlobal(L, "vtx");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        platform::setRawGlobal(L, "vtx");
    }
    platform::setRawFunctions(L, -1, kAnimTreeFunctions);
}

std::shared_ptr<AnimTree> AnimTree::create(std::shared_ptr<LuaState> lua)
{
    auto tree = std::make_shared<AnimTree>(std::move(lua));
    tree->setRoot(tree);
    return tree;
}

void AnimTree::advance(int ms)
{
    if (isPaused())
        return;
    ++m_tick;
    updateChildren(ms, m_tick);
}

void AnimTree::purge(const ModifierPtr& modifier)
{
    if (purgeBelowAndEnd(modifier))
        modifier->detach();
}

bool AnimTree::purgeBelowAndEnd(const ModifierPtr& modifier)
{
    modifier->removeChildrenIf(&purgeBelowAndEnd);
    if (!modifier->isCancelled() && !modifier->isFinished())
        return false;
    if (!modifier->isCancelled() && modifier->hasOption(kCancelEnclosingGroup)) {
        for (ModifierPtr up = modifier->parent(); up; up = up->parent()) {
            if (dynamic_cast<ModifierGroup*>(up.get()) && !dynamic_cast<AnimTree*>(up.get())) {
                up->setCancelled(true);
                break;
            }
        }
    }
    if (!modifier->isCancelled() && modifier->hasOption(kRemoveTargetWhenDone))
        modifier->removeTarget();
    return true;
}

void AnimTree::complete(const ModifierPtr& modifier, std::size_t* visited)
{
    ++m_tick;
    if (!modifier)
        return;
    // The walk keeps its own stack instead of recursing: a finished step's
    // Lua callback may complete another animation, so completions nest
    // inside one another, and recursion would take stack for every level of
    // every one of them. A subtree is its members, then its followers; each
    // list is copied when its turn comes, its unfinished items are finished
    // together, then their subtrees are walked in order.
    struct ListWalk {
        ModifierPtr owner;
        bool members;
        bool taken;
        std::vector<ModifierPtr> items;
        std::size_t next;
    };
    std::vector<ListWalk> stack;
    const auto pushSubtree = [&stack, visited](const ModifierPtr& top) {
        if (visited)
            ++*visited;
        stack.push_back({top, false, false, {}, 0});
        if (dynamic_cast<ModifierGroup*>(top.get()))
            stack.push_back({top, true, false, {}, 0});
    };
    pushSubtree(modifier);
    const int tick = m_tick;
    while (!stack.empty()) {
        ListWalk& walk = stack.back();
        if (!walk.taken) {
            walk.taken = true;
            const VtVector<ModifierPtr>& list =
                walk.members ? static_cast<ModifierGroup&>(*walk.owner).members() : walk.owner->followers();
            walk.items.assign(list.begin(), list.end());
            // Callbacks run from here may change the lists, never this copy.
            for (const ModifierPtr& item : walk.items)
                if (!item->hasFinishedBit() && !item->isCancelled() && item->updateStamp() != tick)
                    item->finish();
            continue;
        }
        if (walk.next == walk.items.size()) {
            stack.pop_back();
            continue;
        }
        const ModifierPtr item = walk.items[walk.next++];
        pushSubtree(item);
    }
}

ModifierPtr AnimTree::findAnimation(const std::string& name, std::size_t* visited)
{
    std::shared_ptr<AnimTree> tree = applicationAnimTree();
    return tree ? tree->find(name, visited) : nullptr;
}

std::shared_ptr<ModifierGroup> AnimTree::addGroup(const ModifierPtr& parent, const std::string& name)
{
    auto group = std::make_shared<ModifierGroup>(name, true);
    if (parent)
        parent->addChild(group);
    return group;
}

void AnimTree::beginAnimation(const std::string& name, const ModifierPtr& parent)
{
    m_anchor = addGroup(parent, name);
    m_last.reset();
}

ModifierPtr AnimTree::addAnimation(GameNode* node, const ModifierPtr& modifier, int duration)
{
    modifier->setTarget(node);
    // Without an anchor no animation has been begun: the step has nothing
    // to join and is dropped.
    if (m_simultaneous && m_last)
        addBeside(m_last, modifier);
    else if (m_anchor)
        m_anchor->addChild(modifier);
    if (m_simultaneous) {
        m_last = modifier;
        m_longest = std::max(m_longest, duration);
    }
    return modifier;
}

void AnimTree::beginSimultaneous()
{
    m_last.reset();
    m_longest = 0;
    m_simultaneous = true;
}

void AnimTree::endSimultaneous(GameNode* node)
{
    std::shared_ptr<ModifierDelay> delay = ModifierDelay::create(m_longest);
    delay->setName("endSimultaneousAnimation");
    delay->setTarget(node);
    // An empty block puts its delay behind the anchor's current steps.
    if (m_last)
        addBeside(m_last, delay);
    else if (m_anchor)
        m_anchor->addChild(delay);
    m_anchor = delay;
    m_simultaneous = false;
    m_last.reset();
}

ModifierPtr AnimTree::currentSceneGroup()
{
    if (std::shared_ptr<ModifierGroup> group = m_sceneGroup.lock())
        return group;
    return self();
}

} // namespace Vantor
