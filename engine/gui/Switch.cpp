#include "engine/gui/Switch.h"
#include "engine/frame/core/TextUtils.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"

namespace Vantor {
namespace {

// Every live switch in creation order: radio groups are found here, so the
// members of one group need not share a parent.
VtVector<Switch*>& liveSwitches()
{
    static VtVector<Switch*> switches;
    return switches;
}

} // namespace

Switch::Switch() { liveSwitches().push_back(this); }

Switch::~Switch() { liveSwitches().removeValue(this); }

void Switch::setChecked(bool checked)
{
    if (isChecked() == checked)
        return;
    if (checked && m_group != kNoGroup) {
        // A copy: a member's reaction may create or destroy switches.
        const VtVector<Switch*> switches = liveSwitches();
        for (Switch* other : switches)
            if (other != this && other->m_group == m_group)
                other->setChecked(false);
    }
    setFlag(kChecked, checked);
}

void Switch::updateState()
{
    updateCursor();
    int frame = buttonFrame();
    if (isChecked())
        frame += image() && image()->frameCount() == 6 ? 3 : 4;
    setFrame(frame);
}

void Switch::readProperties(const PropertyNode* node)
{
    Button::readProperties(node);
    if (!node)
        return;
    if (const AbstractProperty* item = node->getPropertyPtr("groupid"))
        m_group = propertyToInteger(item);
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
    if (!isEnabled() || !hasFlag(kPressed)) {
        if (!isEnabled())
            playSound("disabled");
        setFlag(kOver, true);
        setFlag(kPressed, false);
        return false;
    }
    SmartPtr<Switch> hold(this);
    callLua(luaTable().field("onClick"), this);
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
