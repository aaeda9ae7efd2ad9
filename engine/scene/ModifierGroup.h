#pragma once
#include "engine/scene/Modifier.h"

namespace Vantor {

// A modifier that does nothing itself and runs its members side by side.
// Groups give animations their names: the Lua functions find, pause,
// cancel and complete animations through them. A group carries the
// finished bit from the start, so the list update always passes into it;
// its followers run once it has no members left.
class ModifierGroup : public Modifier {
public:
    ModifierGroup(const std::string& name, bool removeWhenEmpty);

    void update(int) override {}
    void updateChildren(int ms, int tick) override;
    bool isFinished() const override { return m_removeWhenEmpty && m_members.empty(); }
    void cancelFor(const GameNode* node, std::size_t* visited = nullptr) override;
    void addChild(const ModifierPtr& child) override { linkChild(child, m_members); }
    ModifierPtr find(const std::string& name, std::size_t* visited = nullptr) override;
    bool removeChild(const Modifier* child) override;
    void insertChild(const Modifier* after, const ModifierPtr& modifier) override;
    void removeChildrenIf(LeavesTest leaves) override;
    std::string toString() const override;

    // A group that stays when it becomes empty, added as a member.
    std::shared_ptr<ModifierGroup> addPermanentGroup(const std::string& name);

    bool removeWhenEmpty() const { return m_removeWhenEmpty; }
    const VtVector<ModifierPtr>& members() const { return m_members; }

protected:
    void setRootBelow(const std::weak_ptr<Modifier>& root) override;

private:
    bool m_removeWhenEmpty;
    VtVector<ModifierPtr> m_members;
};

} // namespace Vantor
