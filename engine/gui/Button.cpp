/*
 * Drives a clickable sprite from one set of state flags. Mouse and key handlers work out where a
 * press stands and pass bits to setFlag, which calls updateState when something changes;
 * updateState derives both the cursor request and the image frame from the flags. A finished click
 * goes through fireClick to the iGuiMethod base, together with the Lua onClick field. Property
 * nodes and Lua tables feed the same setters, and writeLua puts the enabled state, sounds and fire
 * keys back in a form that readLua accepts.
 */
#include "engine/gui/Button.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/ProtectedIndex.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/ButtonLua.h"
#include "engine/media/Image.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"

#include <cstdio>

namespace Vantor {
namespace {

// The sound keys: property key, Lua keys, written key, table key.
struct SoundKey {
    const char* property;
    const char* lua;
    const char* written;
    const char* key;
};
// Both readers and writeLua loop over this table, so a new sound needs a row here and a playSound
// call with its key.
const SoundKey kSoundKeys[] = {
    {"soundsection", "soundsection|soundSection", "soundSection", "section"},
    {"clicksound", "clicksound|clickSound", "clickSound", "click"},
    {"oversound", "oversound|overSound", "overSound", "over"},
    {"disabledsound", "disabledsound|disabledSound", "disabledSound", "disabled"},
};

} // namespace

Button::Button(float x, float y, float width, float height, ToStringable* target, Callback callback)
    : Sprite(x, y, width, height), iGuiMethod(target, callback)
{
    bindButtonLuaClass(*this);
}

Button::~Button()
{
    // The cursor request goes with the button; the member's own destructor
    // would do it too, but after the node parts are gone.
    m_cursor.withdraw();
}

int Button::fireKeyCode(const std::string& entry)
{
    if (entry.empty())
        return 0;
    if (entry[0] == '#')
        return stringToInt(entry);
    const auto lead = static_cast<unsigned char>(entry[0]);
    // A sequence cut short by the end of the entry is clipped to the bytes present. For "é", bytes
    // C3 A9, the length is 2 and the code 233; a lone F0 gives length 1 instead of 4 and a read
    // past the end.
    const int length = std::min<int>(utf8SequenceLength(lead), static_cast<int>(entry.size()));
    return static_cast<int>(utf8Combine(reinterpret_cast<const unsigned char*>(entry.data()), length));
}

void Button::addFireKey(int code) { m_fireKeys.push_back(KeyStroke(code)); }

void Button::setSound(const std::string& key, const std::string& name)
{
    if (name.empty())
        m_sounds.erase(key);
    else
        m_sounds[key] = name;
}

void Button::playSound(const std::string& key) const
{
    const auto name = m_sounds.find(key);
    const auto section = m_sounds.find("section");
    if (name == m_sounds.end() || section == m_sounds.end())
        return;
    if (std::shared_ptr<Sound> sound = getSound(section->second, name->second))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

void Button::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    iHitMask::readProperties(node);
    if (!node)
        return;
    if (const AbstractProperty* item = node->getPropertyPtr("enabled"))
        setEnabled(propertyToBoolean(item));
    for (const SoundKey& sound : kSoundKeys)
        if (node->hasProperty(sound.property))
            setSound(sound.key, node->getText(sound.property));
    if (node->hasProperty("firekey")) {
        std::string text = node->getText("firekey");
        // Spaces go before the split, so "a, #1b" yields "a" and "#1b". The space key therefore
        // has to be written by its code, as "#20".
        replaceAll(" ", text, "");
        VtVector<std::string> entries;
        splitString(text, entries, ",");
        m_fireKeys = {};
        for (const std::string& entry : entries)
            addFireKey(fireKeyCode(entry));
    }
}

void Button::readSoundKeys(const LuaVar& table)
{
    for (const SoundKey& sound : kSoundKeys) {
        const LuaVar value = table.getAltField(sound.lua);
        if (value.isString())
            setSound(sound.key, value.toStdString());
    }
}

void Button::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    iHitMask::readLua(table);
    iInputListener::readLua(table);
    bool enabled = true;
    if (table.readField("enabled", enabled))
        setEnabled(enabled);
    readSoundKeys(table);
    const LuaVar keys = table.getAltField("firekey|fireKey");
    if (keys.isTable()) {
        for (const auto& entry : keys) {
            // An empty entry names no key.
            if (entry.value().isString() && !entry.value().toStdString().empty())
                addFireKey(fireKeyCode(entry.value().toStdString()));
        }
    }
    // Stored in the button's own table, where fireClick looks it up. A string is run as code first
    // and its result is stored, which needs a live Lua state.
    const LuaVar onClick = table.field("onClick").get();
    if (onClick.isFunction())
        luaTable().field("onClick").set(onClick);
    else if (onClick.isString() && luaTable().state())
        luaTable().field("onClick").set(luaTable().state()->runMethodCode(luaTable(), onClick.toStdString()));
}

void Button::writeLua(LuaVar& table) const
{
    Sprite::writeLua(table);
    iHitMask::writeLua(table);
    iInputListener::writeLua(table);
    if (!isEnabled())
        table.getField("enabled").set(false);
    for (const SoundKey& sound : kSoundKeys) {
        const auto found = m_sounds.find(sound.key);
        if (found != m_sounds.end())
            table.getField(sound.written).set(found->second);
    }
    if (m_fireKeys.empty())
        return;
    LuaVar list(table.state());
    list.createTable();
    int index = 1;
    // Hexadecimal, as both readers take the digits after "#".
    for (const KeyStroke& key : m_fireKeys) {
        // Room for "#", the eight hexadecimal digits of a 32-bit code and the closing null, 10
        // characters in all.
        char text[16];
        std::snprintf(text, sizeof text, "#%x", static_cast<unsigned>(key.code));
        list.getField(index++).set(std::string(text));
    }
    table.getField("fireKey").set(list);
}

void Button::reset()
{
    Sprite::reset();
    iHitMask::reset();
    initInputFlags();
    // Cleared directly, which skips setFlag and so updateState; that is why the cursor request is
    // withdrawn by hand next.
    m_flags = 0;
    m_cursor.withdraw();
    m_sounds.clear();
    m_fireKeys = {};
    m_keyFired = false;
}

bool Button::isInside(const Point_t<float>& world) const
{
    // The quad test comes first, so the mask is built and asked only for points within the sprite.
    // The mask takes local coordinates.
    if (!Sprite::isInside(world))
        return false;
    // The mask is built on first use, so the test is not const.
    return const_cast<Button*>(this)->hitTest(globalToLocal(world)) != kMiss;
}

// Frame 0 whatever state is shown, so the clickable shape does not change when the button is
// hovered, pressed or disabled.
std::shared_ptr<ImageFrame> Button::maskSourceFrame() const { return image() ? image()->frame(0) : nullptr; }

void Button::setImage(const std::shared_ptr<Image>& image)
{
    if (image == this->image())
        return;
    Sprite::setImage(image);
    updateState();
}

std::shared_ptr<Modifier> Button::buildAnimation(lua_State* L, int descriptionIndex, AnimTree& tree, int duration)
{
    std::shared_ptr<Modifier> last = Sprite::buildAnimation(L, descriptionIndex, tree, duration);
    // Read protected, as the description's other keys: C++ objects are alive.
    pushFieldProtected(L, descriptionIndex, "enabled");
    // lua_toboolean reads nil as false, so presence is tested apart; otherwise a description
    // without "enabled" would disable the button.
    const bool present = !lua_isnil(L, -1);
    const bool enabled = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (present)
        last = tree.addAnimation(this, createMethodModifier<Button>(this, &Button::setEnabled, enabled), duration);
    return last;
}

void Button::setEnabled(bool enabled) { setFlag(kDisabled, !enabled); }

void Button::setFlag(std::uint32_t mask, bool on)
{
    if (hasFlag(mask) == on)
        return;
    if (on)
        m_flags |= mask;
    else
        m_flags &= ~mask;
    updateState();
}

void Button::updateCursor()
{
    // Either of the two bits is enough, so the mask is tested by hand: hasFlag(kOver | kPressed)
    // would ask for both.
    const bool wanted = !isObsolete() && !hasFlag(kDisabled) && (m_flags & (kOver | kPressed)) != 0;
    if (wanted)
        m_cursor.raise();
    else
        m_cursor.withdraw();
}

int Button::buttonFrame() const
{
    // Frame 3 is for disabled, whatever the other bits say. Otherwise the two bits are added:
    // neither gives 0, one gives 1, both give 2.
    int frame = 3;
    if (!hasFlag(kDisabled))
        frame = (hasFlag(kOver) ? 1 : 0) + (hasFlag(kPressed) ? 1 : 0);
    // With a two-frame image a disabled button wants frame 3 and gets frame 1.
    if (image() && frame >= image()->frameCount())
        frame = image()->frameCount() - 1;
    return frame;
}

void Button::updateState()
{
    updateCursor();
    setFrame(buttonFrame());
}

void Button::fireClick() { invoke(luaTable().field("onClick"), this); }

bool Button::matchesFireKey(const KeyStroke& key) const
{
    for (const KeyStroke& fireKey : m_fireKeys)
        if (fireKey == key)
            return true;
    return false;
}

bool Button::onKeyDown(const KeyboardMessageData& key)
{
    if (!isEnabled() || !matchesFireKey(key))
        return false;
    m_keyFired = false;
    setFlag(kPressed, true);
    return true;
}

bool Button::onChar(const KeyboardMessageData& key)
{
    if (!isEnabled() || !matchesFireKey(key))
        return false;
    // The click may drop the last reference to the button, and members are still written after it;
    // onKeyUp and onLeftUp hold on for the same reason.
    SmartPtr<Button> hold(this);
    fireClick();
    m_keyFired = true;
    setFlag(kPressed, false);
    return true;
}

bool Button::onKeyUp(const KeyboardMessageData& key)
{
    if (!isEnabled() || !matchesFireKey(key))
        return false;
    SmartPtr<Button> hold(this);
    // A letter or digit sends its character between its key-down and its
    // key-up: the press fires once.
    if (!m_keyFired)
        fireClick();
    m_keyFired = false;
    setFlag(kPressed, false);
    return true;
}

bool Button::onMouseMove(const MouseMessageData& at)
{
    // A left button pressed elsewhere and dragged across must not light this button up; one
    // pressed here has kPressed set and still follows the pointer.
    const bool heldElsewhere = (at.buttons & MouseMessageData::kLeft) != 0 && !hasFlag(kPressed);
    const bool inside = !heldElsewhere && isInside(at);
    // Tested before kOver changes, so the sound marks the entry and not every move inside.
    if (inside && !hasFlag(kOver) && isEnabled())
        playSound("over");
    setFlag(kOver, inside);
    return false;
}

bool Button::onLeftDown(const MouseMessageData& at)
{
    const bool inside = isInside(at);
    bool consumed = false;
    if (inside && !isEnabled()) {
        playSound("disabled");
    } else if (inside) {
        playSound("click");
        setFlag(kPressed, true);
        consumed = true;
    }
    setFlag(kOver, inside);
    return consumed;
}

bool Button::onLeftUp(const MouseMessageData& at)
{
    const bool inside = isInside(at);
    // A click needs both the press and the release on the button; a release outside falls through
    // and drops the press without firing.
    if (inside && isEnabled() && hasFlag(kPressed)) {
        SmartPtr<Button> hold(this);
        fireClick();
        // Cleared although the pointer is still inside, so the next move inside counts as a fresh
        // entry.
        setFlag(kOver, false);
        setFlag(kPressed, false);
        return true;
    }
    setFlag(kOver, inside);
    setFlag(kPressed, false);
    return false;
}

void Button::resetInputState()
{
    setFlag(kOver, false);
    setFlag(kPressed, false);
    m_cursor.withdraw();
}

} // namespace Vantor
