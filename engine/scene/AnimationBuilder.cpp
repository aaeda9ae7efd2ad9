/*
 * Turns one Lua description table into modifiers for a sprite and hands them to the AnimTree,
 * whose anchor or open simultaneous block decides where they join. The work has two phases:
 * checkAnimationDescription runs first and may raise script errors, as it holds plain C data
 * alone; buildAnimationSteps then reads the same table through protected lookups while C++ objects
 * are alive. Builder tests the known keys in a fixed order, turns those present into steps and
 * returns the last one added. Sound keys go through a hook shared by the whole process.
 */
#include "engine/scene/AnimationBuilder.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaStackGuard.h"
#include "engine/frame/lua/ProtectedIndex.h"
#include "engine/media/Color.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierAxes.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierLuaFunction.h"
#include "engine/scene/ModifierLuaNewChild.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/ModifierRotation.h"
#include "engine/scene/ModifierVisible.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstring>

namespace Vantor {

namespace {

constexpr float kDegrees = 0.017453292f;
// A word's position in its list is the number the builder passes on, so reordering a list changes
// what descriptions mean. The closing null ends the searches in word and checkWord.
const char* const kStyleWords[] = {"linear", "easeInOut", "easeIn", "easeOut", nullptr};
const char* const* const kDirectionWords = ModifierFrame::kDirectionWords;
const char* const kTypeWords[] = {"loop", "pingpong", nullptr};

AnimationSoundHook& soundHook()
{
    // Built on first use, so the hook can be installed even while other static objects are still
    // being constructed.
    static AnimationSoundHook hook;
    return hook;
}

// Reads the keys of one description; each value is pushed, read and popped.
// A key is read protected: the builder's C++ objects are alive while it
// reads, and a script error raised through them (a description's failing
// "__index") would unwind past them; such a key reads as nil instead.
class Description {
public:
    // A negative index is made absolute at once, because each read pushes a value and would shift
    // it. With five slots in use, -1 becomes 5 + (-1) + 1 = 5.
    Description(lua_State* L, int index) : m_L(L), m_index(index > 0 ? index : lua_gettop(L) + index + 1) {}

    lua_State* state() const { return m_L; }
    int index() const { return m_index; }

    bool has(const char* key) const
    {
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        return !lua_isnil(m_L, -1);
    }
    // The first of the two keys that is present; null when neither is.
    const char* either(const char* key, const char* other) const
    {
        return has(key) ? key : has(other) ? other : nullptr;
    }
    int type(const char* key) const
    {
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        return lua_type(m_L, -1);
    }
    // Numbers and numeric strings; anything else reads as 0.
    float number(const char* key) const { return static_cast<float>(wide(key)); }
    // The same truncated to an int; beyond int's range it saturates.
    int integer(const char* key) const { return saturatedInt(wide(key)); }
    bool isNumeric(const char* key) const
    {
        // Lua counts numeric strings as numbers here, so "12" passes just as 12 does.
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        return lua_isnumber(m_L, -1) != 0;
    }
    std::string text(const char* key) const
    {
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        size_t length = 0;
        // For a number this call converts the stack slot in place; that slot is the pushed copy,
        // so the description keeps its number. Passing the length keeps strings with embedded zero
        // bytes whole.
        const char* bytes = lua_tolstring(m_L, -1, &length);
        return bytes ? std::string(bytes, length) : std::string();
    }
    bool truth(const char* key) const
    {
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        return lua_toboolean(m_L, -1) != 0;
    }
    // The index of the word in the list (checked beforehand).
    int word(const char* key, const char* const* words) const
    {
        const std::string value = text(key);
        for (int i = 0; words[i]; ++i)
            if (value == words[i])
                return i;
        // Reached when the value matches no word, for instance because a second read gives nil;
        // the first word then serves as the default.
        return 0;
    }
    LuaVar value(const char* key, const std::shared_ptr<LuaState>& lua) const
    {
        pushFieldProtected(m_L, m_index, key);
        return LuaVar(lua, -1);
    }
    // The engine object under the key (checked before building), or null
    // when a second read finds none.
    GameNode* node(const char* key) const
    {
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        // The table test comes first, so a value of another type gives null without being looked
        // up as an object.
        return lua_istable(m_L, -1) ? luaObjectAt<GameNode>(m_L, lua_gettop(m_L)) : nullptr;
    }

private:
    double wide(const char* key) const
    {
        LuaStackGuard guard(m_L);
        pushFieldProtected(m_L, m_index, key);
        return lua_tonumber(m_L, -1);
    }

    lua_State* m_L;
    int m_index;
};

// Raises "invalid option" when the key holds a value outside the words.
// Plain C only: the error unwinds without running destructors.
void checkWord(lua_State* L, int index, const char* key, const char* const* words)
{
    lua_getfield(L, index, key);
    if (!lua_isnil(L, -1)) {
        const char* value = lua_tostring(L, -1);
        int i = 0;
        // A value with no string form, such as a boolean or table, gives null here and runs on to
        // the end of the list, so it is rejected and reported as '?'.
        while (words[i] && (!value || std::strcmp(value, words[i]) != 0))
            ++i;
        // luaL_argerror does not return, so the pop below is reached only for nil or an accepted
        // word.
        if (!words[i])
            luaL_argerror(L, index, lua_pushfstring(L, "invalid option '%s'", value ? value : "?"));
    }
    lua_pop(L, 1);
}

// The shared state when L is the application's interpreter; otherwise a
// wrapper over the handle.
std::shared_ptr<LuaState> stateFor(lua_State* L)
{
    if (gApplication && gApplication->luaState() && gApplication->luaState()->interpreter() == L)
        return gApplication->luaState();
    return std::make_shared<LuaState>(L);
}

// Builds the steps of one description and remembers the last.
class Builder {
public:
    Builder(Sprite& sprite, const Description& description, AnimTree& tree, int duration)
        : m_sprite(sprite), m_in(description), m_tree(tree), m_duration(duration)
    {
    }

    // The order of the calls is the order in which steps reach the tree, and it decides which one
    // is returned: a delay, when given, comes last. The style is read first because the steps
    // below take their easing from it. A description with no usable key adds nothing and returns
    // null.
    ModifierPtr build()
    {
        if (m_in.has("style"))
            m_style = m_in.word("style", kStyleWords);
        position();
        alpha();
        colour();
        rotation();
        turnBy();
        // The sprite's current values go in as defaults, so an axis the description leaves out
        // keeps a sensible number beside its cleared axis flag.
        axes<ModifierScale>("scale", "scalex", "scaleX", "scaley", "scaleY", m_sprite.scaleX(), m_sprite.scaleY());
        axes<ModifierSkew>("skew", "skewx", "skewX", "skewy", "skewY", m_sprite.skewX(), m_sprite.skewY());
        frameStep();
        frameAnimation();
        visibility();
        sound("play", "sound", false);
        sound("playandwait", "playAndWait", true);
        calls();
        command();
        delay();
        return m_last;
    }

private:
    void add(const ModifierPtr& modifier, GameNode* node = nullptr)
    {
        // The duration passed here also feeds the tree's longest step while a simultaneous block
        // is open, which sets the length of the delay that closes the block.
        m_last = m_tree.addAnimation(node ? node : &m_sprite, modifier, m_duration);
    }

    // Merges absolute and relative keys into one move. A single relative flag covers both axes, so
    // once "dx" or "dy" appears, an absolute value on the other axis must not survive as an
    // offset: x = 100 with dy = 5 becomes the relative move (0, 5).
    void position()
    {
        float x = m_sprite.x();
        float y = m_sprite.y();
        bool moveX = false;
        bool moveY = false;
        bool relative = false;
        if (m_in.has("x")) {
            x = m_in.number("x");
            moveX = true;
        }
        if (m_in.has("y")) {
            y = m_in.number("y");
            moveY = true;
        }
        if (m_in.has("dx")) {
            x = m_in.number("dx");
            y = 0.0f;
            moveX = relative = true;
        }
        if (m_in.has("dy")) {
            // Zeroing x unconditionally would lose the offset just read from "dx"; dx = 10 with dy
            // = 5 has to give (10, 5).
            if (!m_in.has("dx"))
                x = 0.0f;
            y = m_in.number("dy");
            moveY = relative = true;
        }
        if (!moveX && !moveY)
            return;
        auto move = ModifierLocationLine::create(&m_sprite, x, y, m_duration, relative, m_style);
        move->setAxes(moveX, moveY);
        add(move);
    }

    void alpha()
    {
        if (!m_in.has("alpha"))
            return;
        auto fade = ModifierAlpha::create(&m_sprite, m_in.number("alpha"), m_duration, false);
        fade->setEasing(Easing(m_style));
        add(fade);
    }

    void colour()
    {
        // Values that are not tables are skipped, so a colour given as a string or number adds no
        // step.
        if (m_in.type("color") != LUA_TTABLE)
            return;
        lua_State* L = m_in.state();
        LuaStackGuard guard(L);
        pushFieldProtected(L, m_in.index(), "color");
        // The colour table stays on the stack until the guard leaves scope, and Description fixes
        // its absolute index, so the channel reads can push above it.
        const Description parts(L, -1);
        // A missing or non-numeric channel counts as full, so a table with just red = 0 gives
        // alpha, green and blue 1.
        auto part = [&](const char* key) { return parts.isNumeric(key) ? parts.number(key) : 1.0f; };
        const Color colour(part("alpha"), part("red"), part("green"), part("blue"));
        add(createMethodModifier<GraphicsSettings>(&m_sprite, &GraphicsSettings::setColor32, colour.packed()));
    }

    void setRotationAtOnce(float radians)
    {
        add(createMethodModifier<GraphicsSettings>(&m_sprite, &GraphicsSettings::setRotation, radians));
    }

    void rotation()
    {
        const int type = m_in.type("rotation");
        // Tested before the string case because "90" is a Lua string too and would otherwise start
        // a spin. As an angle it becomes 90 * 0.017453292, about 1.5708 radians.
        if (m_in.isNumeric("rotation")) {
            const float radians = m_in.number("rotation") * kDegrees;
            if (m_duration <= 0)
                return setRotationAtOnce(radians);
            auto turn = ModifierRotation::create(&m_sprite, radians, m_duration, false);
            turn->setEasing(Easing(m_style));
            add(turn);
        } else if (type == LUA_TSTRING) {
            // Any other non-numeric word, not just one naming the opposite direction, gives false
            // here.
            const bool clockwise = m_in.text("rotation") == "clockwise";
            auto spin = ModifierRotation::create(&m_sprite, m_duration, clockwise, 0.0f);
            spin->setEasing(Easing(m_style));
            add(spin);
        }
        // Other values (booleans, tables) have no meaning as an angle.
    }

    void turnBy()
    {
        if (!m_in.has("drotation"))
            return;
        const float radians = m_in.number("drotation") * kDegrees;
        // Without a duration the offset is resolved now, against the sprite's angle at build time;
        // the timed turn below passes the bare offset and marks it relative instead.
        if (m_duration <= 0)
            return setRotationAtOnce(m_sprite.rotation() + radians);
        auto turn = ModifierRotation::create(&m_sprite, radians, m_duration, true);
        turn->setEasing(Easing(m_style));
        add(turn);
    }

    // Shared by scale and skew. The combined key sets both axes first and the single-axis keys
    // then override it: scale = 2 with scaleY = 3 gives (2, 3). Where both spellings of an axis
    // are present, the second one wins. The flags record which axes were named, so the modifier
    // can be told to leave the other alone.
    template <class Kind>
    void axes(const char* both, const char* x1, const char* x2, const char* y1, const char* y2, float x, float y)
    {
        bool axisX = false;
        bool axisY = false;
        if (m_in.has(both)) {
            x = y = m_in.number(both);
            axisX = axisY = true;
        }
        for (const char* key : {x1, x2})
            if (m_in.has(key)) {
                x = m_in.number(key);
                axisX = true;
            }
        for (const char* key : {y1, y2})
            if (m_in.has(key)) {
                y = m_in.number(key);
                axisY = true;
            }
        if (!axisX && !axisY)
            return;
        // This create call takes no sprite, unlike those of the other steps, so the target is set
        // separately.
        auto modifier = Kind::create(Easing(m_style), x, y, m_duration);
        modifier->setTarget(&m_sprite);
        modifier->setAxes(axisX, axisY);
        add(modifier);
    }

    void frameStep()
    {
        if (!m_in.isNumeric("frame"))
            return;
        add(createMethodModifier<Sprite>(&m_sprite, &Sprite::setFrame, m_in.integer("frame")));
    }

    // Needs a start frame; the remaining keys only refine the animation and are ignored without
    // one. Each pair of spellings is read in turn, so the camel-case one wins when both are
    // present.
    void frameAnimation()
    {
        const char* startKey = m_in.either("startframe", "startFrame");
        if (!startKey)
            return;
        const int start = m_in.integer(startKey);
        // Frames count from 0, so an image of 8 frames ends at 7 by default; a sprite without an
        // image ends at 0.
        int end = m_sprite.image() ? m_sprite.image()->frameCount() - 1 : 0;
        int frameTime = 40;
        int loops = 1;
        int direction = 0;
        int type = 0;
        for (const char* key : {"endframe", "endFrame"})
            if (m_in.has(key))
                end = m_in.integer(key);
        for (const char* key : {"frametime", "frameTime"})
            if (m_in.has(key))
                frameTime = m_in.integer(key);
        if (m_in.type("loops") == LUA_TNUMBER) {
            loops = m_in.integer("loops");
        } else if (m_in.has("loops")) {
            const std::string word = m_in.text("loops");
            if (word == "forever" || word == "infinite")
                loops = -1;
        }
        if (m_in.has("direction"))
            direction = m_in.word("direction", kDirectionWords);
        if (m_in.has("type"))
            type = m_in.word("type", kTypeWords);
        // Index 1 of the type words is "pingpong"; "loop", also the default, gives false.
        add(ModifierFrame::create(&m_sprite, frameTime, start, end, loops, direction, type == 1));
    }

    void visibility()
    {
        if (!m_in.has("visible"))
            return;
        // Showing is the fallback: only boolean false hides and only the two flip words flip. The
        // number 0 and the string "false" therefore both show the sprite.
        int action = ModifierVisible::kShow;
        if (m_in.type("visible") == LUA_TBOOLEAN && !m_in.truth("visible"))
            action = ModifierVisible::kHide;
        else if (m_in.type("visible") == LUA_TSTRING
                 && (m_in.text("visible") == "flip" || m_in.text("visible") == "invert"))
            action = ModifierVisible::kFlip;
        add(std::make_shared<ModifierVisible>(action));
    }

    void calls()
    {
        // Resolved once, so both Lua values below are held through the same state object.
        std::shared_ptr<LuaState> lua = stateFor(m_in.state());
        if (m_in.type("newChild") == LUA_TTABLE)
            add(std::make_shared<ModifierLuaNewChild>(m_in.value("newChild", lua)));
        if (m_in.type("call") == LUA_TFUNCTION)
            add(std::make_shared<ModifierLuaFunction>(m_in.value("call", lua)));
    }

    void sound(const char* key, const char* other, bool wait)
    {
        const char* present = m_in.either(key, other);
        // With no hook installed the sound keys have no effect, and the last step stays as it was.
        if (!present || !soundHook())
            return;
        AnimationSoundStep step = soundHook()(m_in.text(present), wait, m_in.truth("loop"));
        // A waiting step is entered with the duration the hook reports, so a simultaneous block
        // lasts at least as long as that sound; otherwise the description's own duration counts.
        if (step.modifier)
            m_last = m_tree.addAnimation(&m_sprite, step.modifier, wait ? step.duration : m_duration);
    }

    void command()
    {
        // An absent target means the sprite itself. A target that yields no engine object leaves
        // the receiver null, and the command is dropped rather than sent to the sprite.
        GameNode* receiver = m_in.has("target") ? m_in.node("target") : &m_sprite;
        if (!receiver || !m_in.has("command"))
            return;
        // The receiver becomes the step's target, while the sprite being animated travels along as
        // an argument.
        add(std::make_shared<ModifierLuaSendCommand>(m_in.text("command"), &m_sprite), receiver);
    }

    void delay()
    {
        const int type = m_in.type("delay");
        // A function is kept as a Lua value inside its own kind of delay step; numbers and numeric
        // strings make a fixed delay, and anything else adds none.
        if (type == LUA_TFUNCTION)
            add(std::make_shared<ModifierLuaFunctionDelay>(m_in.value("delay", stateFor(m_in.state()))));
        else if (m_in.isNumeric("delay"))
            add(ModifierDelay::create(m_in.integer("delay")));
    }

    Sprite& m_sprite;
    // Held by reference, so the description has to outlive the builder; buildAnimationSteps keeps
    // it as a local for that reason.
    const Description& m_in;
    AnimTree& m_tree;
    int m_duration;
    int m_style = Easing::kLinear;
    // Stays null until a step is added.
    ModifierPtr m_last;
};

} // namespace

// Replaces the hook for every later build; passing an empty one switches the sound keys off.
void setAnimationSoundHook(AnimationSoundHook hook) { soundHook() = std::move(hook); }

// Must run before buildAnimationSteps, whose reads turn bad values into defaults instead of
// reporting them. Lookups here are unprotected and may raise straight through, so no object with a
// destructor may be added to this function.
void checkAnimationDescription(lua_State* L, int descriptionIndex)
{
    const int index = descriptionIndex > 0 ? descriptionIndex : lua_gettop(L) + descriptionIndex + 1;
    checkWord(L, index, "style", kStyleWords);
    lua_getfield(L, index, "startframe");
    lua_getfield(L, index, "startFrame");
    const bool frames = !lua_isnil(L, -1) || !lua_isnil(L, -2);
    lua_pop(L, 2);
    // Direction and type are checked only when a start frame exists, matching the builder, which
    // ignores them otherwise.
    if (frames) {
        checkWord(L, index, "direction", kDirectionWords);
        checkWord(L, index, "type", kTypeWords);
    }
    lua_getfield(L, index, "target");
    // Nil passes because the target is optional.
    if (!lua_isnil(L, -1))
        checkObject<GameNode>(L, lua_gettop(L));
    lua_pop(L, 1);
}

ModifierPtr buildAnimationSteps(Sprite& sprite, lua_State* L, int descriptionIndex, AnimTree& tree, int duration)
{
    const Description description(L, descriptionIndex);
    // The builder is a temporary that ends with this statement; the steps live on through the tree
    // and the returned pointer.
    return Builder(sprite, description, tree, duration).build();
}

} // namespace Vantor
