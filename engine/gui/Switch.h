#pragma once
#include "engine/gui/Button.h"

#include <cstdint>

namespace Vantor {

// A button with a checked state: a check box alone, a radio button in a
// group (checking one member unchecks the others of its group, wherever
// they are in the tree). A completed click toggles it (a checked group
// member stays checked), then calls "checkedChanged" or the command
// callback and plays the "on" or "off" sound. Main thread only.
class Switch : public Button {
public:
    static constexpr int kNoGroup = -1;

    class _Factory : public NodeFactory<Switch> {};

    Switch();
    ~Switch() override;

    // The button's keys, then "groupid", "checked", "onsound", "offsound".
    void readProperties(const PropertyNode* node) override;
    // The button's keys, then "group", "checked", "onsound|onSound",
    // "offsound|offSound".
    void readLua(const LuaVar& table) override;
    void reset() override;
    void writeLua(LuaVar& table) const override;
    // Checked frames follow the unchecked ones: 3 later in a 6-frame image,
    // else 4.
    void updateState() override;
    bool isValidFrameCount(int count) const override { return count == 6 || count > 7; }
    bool onLeftUp(const MouseMessageData& at) override;
    // Inside the switch, or inside its extra hit node.
    bool isInside(const Point_t<float>& world) const override;

    virtual void setChecked(bool checked);
    // A node (a caption beside a check box) whose area counts as the
    // switch's own for clicks; held weakly, none clears it.
    void setHitNode(GameNode* node) { m_hitNode = node; }
    GameNode* hitNode() const { return m_hitNode.lock().get(); }
    bool isChecked() const { return hasFlag(kChecked); }
    void setGroup(int group);
    int group() const { return m_group; }
    // Keeps the group's list of checked members when kChecked changes.
    void setFlag(std::uint32_t mask, bool on) override;

private:
    // Lists the switch among its group's checked members when it is checked
    // and in a group, else takes it off the list it was in.
    void listAsChecked();

    const std::uint64_t m_serial;
    int m_group = kNoGroup;
    // The group whose checked members list this switch, or kNoGroup.
    int m_listedIn = kNoGroup;
    WeakPtr<GameNode> m_hitNode;
};

} // namespace Vantor
