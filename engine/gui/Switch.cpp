/*
 * Toggles a button between unchecked and checked and keeps radio groups exclusive. A completed
 * click runs from onLeftUp through setChecked to setFlag, and setFlag ends in listAsChecked, which
 * keeps a map shared by all switches in step with the flag. That map is what setChecked walks to
 * uncheck the rest of a group, so a change of the checked flag or of the group has to be followed
 * by listAsChecked.
 */
#include "engine/gui/Switch.h"
#include "engine/frame/core/TextUtils.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"

#include <cstdint>
#include <map>

namespace Vantor {
namespace {

// The checked members of each radio group, in creation order. Checking a
// member unchecks only these, so that the work of a check does not grow with
// the switches alive (a dialog of thousands of members, each marked
// checked, would otherwise take quadratic time); the members of one group
// need not share a parent.
std::map<int, std::map<std::uint64_t, Switch*>>& checkedMembers()
{
    static std::map<int, std::map<std::uint64_t, Switch*>> groups;
    return groups;
}

// Incremented before use, so serials start at 1 and 0 sorts before every switch.
std::uint64_t g_switchesMade = 0;

} // namespace

Switch::Switch() : m_serial(++g_switchesMade) {}

Switch::~Switch()
{
    // Without a group the switch is wanted on no list, checked or not, so the next call removes
    // its entry. Otherwise the map would keep a pointer to a destroyed switch.
    m_group = kNoGroup;
    listAsChecked();
}

void Switch::setGroup(int group)
{
    // Only the listing moves here: a checked switch that joins a group does not uncheck the
    // members already checked there.
    m_group = group;
    listAsChecked();
}

void Switch::setFlag(std::uint32_t mask, bool on)
{
    Button::setFlag(mask, on);
    if ((mask & kChecked) != 0)
        listAsChecked();
}

void Switch::listAsChecked()
{
    // Compares the list the switch belongs on with the one it is on, so repeated calls do nothing.
    // A checked switch moved from group 2 to group 5 has wanted 5 and m_listedIn 2: it is erased
    // from 2, then added to 5.
    const int wanted = isChecked() ? m_group : kNoGroup;
    if (wanted == m_listedIn)
        return;
    auto& groups = checkedMembers();
    if (m_listedIn != kNoGroup) {
        // Not tested against end(): m_listedIn names a group only while this switch has an entry
        // there, and a group is dropped only when its last entry goes.
        const auto group = groups.find(m_listedIn);
        group->second.erase(m_serial);
        if (group->second.empty())
            groups.erase(group);
    }
    if (wanted != kNoGroup)
        groups[wanted].emplace(m_serial, this);
    m_listedIn = wanted;
}

void Switch::setChecked(bool checked)
{
    if (isChecked() == checked)
        return;
    if (checked && m_group != kNoGroup) {
        // This switch is not among them yet. Each is found again after the
        // one before it is unchecked, in creation order, as a member's
        // reaction may create or destroy switches; those made meanwhile are
        // left as they are.
        const std::uint64_t madeBefore = g_switchesMade;
        std::uint64_t after = 0;
        for (;;) {
            const auto group = checkedMembers().find(m_group);
            if (group == checkedMembers().end())
                break;
            // Strictly greater than the last serial handled, so the walk moves on even if a member
            // is checked again by a reaction. With serials 4 and 9 listed it visits 4, then 9,
            // then ends.
            const auto next = group->second.upper_bound(after);
            if (next == group->second.end() || next->first > madeBefore)
                break;
            after = next->first;
            next->second->setChecked(false);
        }
    }
    setFlag(kChecked, checked);
}

void Switch::updateState()
{
    updateCursor();
    int frame = buttonFrame();
    // Button frame 1 becomes 4 in a 6-frame image and 5 in an 8-frame one; without an image the
    // step is 4 too.
    if (isChecked())
        frame += image() && image()->frameCount() == 6 ? 3 : 4;
    setFrame(frame);
}

void Switch::readProperties(const PropertyNode* node)
{
    Button::readProperties(node);
    if (!node)
        return;
    // The group comes before the checked state, since setChecked unchecks the members of the group
    // in force at that moment.
    if (const AbstractProperty* item = node->getPropertyPtr("groupid"))
        setGroup(propertyToInteger(item));
    if (const AbstractProperty* item = node->getPropertyPtr("checked"))
        setChecked(propertyToBoolean(item));
    if (node->hasProperty("onsound"))
        setSound("on", node->getText("onsound"));
    if (node->hasProperty("offsound"))
        setSound("off", node->getText("offsound"));
}

void Switch::readLua(const LuaVar& table)
{
    Button::readLua(table);
    const LuaVar group = table.field("group").get();
    if (group.isNumber())
        setGroup(saturatedInt(group.toNumber()));
    bool checked = false;
    if (table.readField("checked", checked))
        setChecked(checked);
    const LuaVar on = table.getAltField("onsound|onSound");
    if (on.isString())
        setSound("on", on.toStdString());
    const LuaVar off = table.getAltField("offsound|offSound");
    if (off.isString())
        setSound("off", off.toStdString());
}

void Switch::writeLua(LuaVar& table) const
{
    Button::writeLua(table);
    if (m_group != kNoGroup)
        table.getField("group").set(m_group);
    if (isChecked())
        table.getField("checked").set(true);
    const auto on = sounds().find("on");
    if (on != sounds().end())
        table.getField("onSound").set(on->second);
    const auto off = sounds().find("off");
    if (off != sounds().end())
        table.getField("offSound").set(off->second);
}

void Switch::reset()
{
    Button::reset();
    m_group = kNoGroup;
    listAsChecked();
}

bool Switch::isInside(const Point_t<float>& world) const
{
    if (Button::isInside(world))
        return true;
    const SmartPtr<GameNode> extra = m_hitNode.lock();
    return extra && extra->isVisible() && extra->isInside(world);
}

bool Switch::onLeftUp(const MouseMessageData& at)
{
    const bool inside = isInside(at);
    if (!inside) {
        setFlag(kOver, false);
        setFlag(kPressed, false);
        return false;
    }
    // A release inside that did not begin as a press here, or on a disabled switch, leaves only
    // the hover flag set and is not consumed.
    if (!isEnabled() || !hasFlag(kPressed)) {
        if (!isEnabled())
            playSound("disabled");
        setFlag(kOver, true);
        setFlag(kPressed, false);
        return false;
    }
    // The script handlers below may drop the last other reference to this switch, and its members
    // are still used after them.
    SmartPtr<Switch> hold(this);
    callLua(luaTable().field("onClick"), this);
    // Tested after onClick has run, so a group or checked state changed by that handler counts.
    // The sound below likewise follows the state that checkedChanged leaves.
    if (m_group == kNoGroup || !isChecked()) {
        setChecked(!isChecked());
        invoke(luaTable().field("checkedChanged"), this);
        playSound(isChecked() ? "on" : "off");
    }
    setFlag(kOver, false);
    setFlag(kPressed, false);
    return true;
}

} // namespace Vantor
