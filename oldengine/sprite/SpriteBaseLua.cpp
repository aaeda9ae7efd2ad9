// The Lua methods of every sprite ("qm.SpriteBase"). Each checks its first
// argument first; Lua errors leave these functions without unwinding them,
// so nothing with a destructor lives across a check.
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/TransitionFactory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace sprite {

namespace sprite_base_lua {

// Callers use the returned pointer without a null test, so they rely on checkSelf to raise the Lua
// error itself when the first argument is no sprite.
SpriteBase* self(lua_State* L)
{
    return static_cast<SpriteBase*>(luaobject::checkSelf(L, "not a Sprite object", "SpriteBase"));
}

// Alpha crosses to Lua as a share of 128 (1.0 leaves the picture as it is).
int32_t checkAlpha(lua_State* L, int index)
{
    const double alpha = luaL_checknumber(L, index);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // luaL_argerror does not return, so the conversion below only sees 0.0 to 2.0.
    if (!(alpha >= 0.0 && alpha <= 2.0))
        luaL_argerror(L, index, "invalid argument (must be 0.0 - 2.0)");
    // The product is cut, not rounded: 0.5 gives 64 and 1.0 gives 128. 2.0 would give 256, one
    // more than a byte holds, hence the cap at 255.
    return std::min(int32_t(alpha * 128.0), 255);
}

// The 1 returned is the number of results left on the Lua stack, which lets a getter be a single
// return statement.
int pushInteger(lua_State* L, int32_t value)
{
    lua_pushinteger(L, value);
    return 1;
}

int pushBoolean(lua_State* L, bool value)
{
    lua_pushboolean(L, value);
    return 1;
}

// Goes through objectAt instead of self, so that printing something that is no sprite yields a
// fixed text and not an error.
int toString(lua_State* L)
{
    lang::Object* object = luaobject::objectAt(L, 1);
    // A plain array needs no destructor, so an error raised by lua_pushstring leaks nothing.
    // snprintf cuts a long name so that the whole text stays within 128 characters.
    char text[129];
    if (object && object->isInstanceOf("SpriteBase")) {
        auto* sprite = static_cast<SpriteBase*>(object);
        std::snprintf(text, sizeof text, "%s: %p \"%s\"", sprite->getClassName(), static_cast<void*>(sprite),
                      sprite->name.c_str());
    } else {
        std::snprintf(text, sizeof text, "SpriteBase metatable?");
    }
    lua_pushstring(L, text);
    return 1;
}

int alpha(lua_State* L)
{
    SpriteBase* sprite = self(L);
    // The reverse of checkAlpha: 64 reads as 0.5. Because of the cap there, an alpha set as 2.0 is
    // 255 and reads back as about 1.99.
    lua_pushnumber(L, sprite->alphaBalance() / 128.0);
    return 1;
}

// These getters set no limit on the number of arguments; what a script passes after the sprite is
// ignored.
int bottom(lua_State* L) { return pushInteger(L, self(L)->bottom()); }
int left(lua_State* L) { return pushInteger(L, self(L)->left()); }
int right(lua_State* L) { return pushInteger(L, self(L)->right()); }
int top(lua_State* L) { return pushInteger(L, self(L)->top()); }
int centerX(lua_State* L) { return pushInteger(L, self(L)->centerX); }
int centerY(lua_State* L) { return pushInteger(L, self(L)->centerY); }
int height(lua_State* L) { return pushInteger(L, self(L)->height()); }
int width(lua_State* L) { return pushInteger(L, self(L)->width()); }
int x(lua_State* L) { return pushInteger(L, self(L)->x()); }
int y(lua_State* L) { return pushInteger(L, self(L)->y()); }
int isAnimating(lua_State* L) { return pushBoolean(L, self(L)->isAnimating()); }
int isPaused(lua_State* L) { return pushBoolean(L, self(L)->isPaused()); }
int visible(lua_State* L) { return pushBoolean(L, self(L)->isVisible()); }
int hasLuaAnimations(lua_State* L) { return pushBoolean(L, self(L)->hasLuaAnimations); }

int completeCurrentAnimations(lua_State* L)
{
    SpriteBase* sprite = self(L);
    // The limit counts the sprite itself, so 1 means that nothing may follow it.
    luaobject::maxArguments(L, 1);
    sprite->completeCurrentAnimations();
    return 0;
}

int getName(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 1);
    // Lua makes its own copy of the characters, so the script's string stays as it is when the
    // sprite is renamed or goes away.
    lua_pushstring(L, sprite->name.c_str());
    return 1;
}

int handleAction(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    lang::Object* sender = luaobject::objectAt(L, 2);
    // Checked as a plain pointer first. The lang::String is built only once the check has passed,
    // since an error raised while it lived would skip its destructor.
    const char* command = luaL_checklstring(L, 3, nullptr);
    sprite->handleAction(sender, lang::String(command));
    return 0;
}

int hittest(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    const int32_t px = luaobject::checkInteger(L, 2), py = luaobject::checkInteger(L, 3);
    return pushBoolean(L, sprite->hittest(px, py));
}

int movePosition(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    if (lua_istable(L, 2)) {
        // A field the table leaves out counts as no movement: {dx = 5} moves the sprite by (5, 0).
        sprite->movePosition(luaobject::integerField(L, 2, "dx", 0), luaobject::integerField(L, 2, "dy", 0));
        return 0;
    }
    // Read in a declaration, where argument 2 is checked before argument 3. C++ leaves open the
    // order in which the arguments of a call are evaluated, so the error reported could otherwise
    // vary.
    const int32_t dx = luaobject::checkInteger(L, 2), dy = luaobject::checkInteger(L, 3);
    sprite->movePosition(dx, dy);
    return 0;
}

int rotateBy(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    sprite->rotateBy(luaobject::checkAngle(L, 2));
    return 0;
}

int setRotation(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    // The absolute angle is reached by turning through the difference: from 30 to 90 is a turn by
    // 60.
    sprite->rotateBy(luaobject::checkAngle(L, 2) - sprite->rotation);
    return 0;
}

int setAlphaBalance(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    sprite->setAlphaBalance(checkAlpha(L, 2));
    return 0;
}

int setAlphaDestination(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    // Read ahead of the call so that a bad alpha is reported before a bad third argument.
    const int32_t alphaValue = checkAlpha(L, 2);
    sprite->setAlphaDestination(alphaValue, luaobject::checkInteger(L, 3), false);
    return 0;
}

int setCenter(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    if (lua_istable(L, 2)) {
        // The defaults are the present centre, so a table with one field moves the sprite along
        // that axis only.
        sprite->setCenter(luaobject::integerField(L, 2, "x", sprite->centerX),
                          luaobject::integerField(L, 2, "y", sprite->centerY));
        return 0;
    }
    const int32_t cx = luaobject::checkInteger(L, 2), cy = luaobject::checkInteger(L, 3);
    sprite->setCenter(cx, cy);
    return 0;
}

int setPosition(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    if (lua_istable(L, 2)) {
        sprite->setPosition(luaobject::integerField(L, 2, "x", sprite->x()),
                            luaobject::integerField(L, 2, "y", sprite->y()));
        return 0;
    }
    const int32_t px = luaobject::checkInteger(L, 2), py = luaobject::checkInteger(L, 3);
    sprite->setPosition(px, py);
    return 0;
}

int setColorBalance(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 4);
    const int32_t red = luaobject::checkInteger(L, 2), green = luaobject::checkInteger(L, 3),
                  blue = luaobject::checkInteger(L, 4);
    // Unlike an alpha, a colour out of range is not an error but is brought to the nearest end:
    // 300 becomes 255 and -5 becomes 0. The first value is fixed, and scripts cannot choose it
    // here.
    sprite->setColorBalance(255, std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    return 0;
}

int setDestination(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 4);
    // All three numbers are checked before the sprite is touched, so a bad one leaves it as it
    // was.
    const int32_t px = luaobject::checkInteger(L, 2), py = luaobject::checkInteger(L, 3),
                  frames = luaobject::checkInteger(L, 4);
    sprite->setDestination(px, py, frames);
    return 0;
}

int setFlipType(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    static const char* const types[] = {"none", "horizontal", "vertical", "diagonal", nullptr};
    // luaL_checkoption returns the word's place in the list and that place is the flip type, so
    // the order of the words matters: "vertical" is 2. With a null default the argument is
    // required, and an unknown word is an error.
    sprite->setFlipType(uint32_t(luaL_checkoption(L, 2, nullptr, types)));
    return 0;
}

int setHasLuaAnimations(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    // Lua's own idea of truth applies: nil, false and a missing argument are false, while
    // everything else, even 0, is true.
    sprite->hasLuaAnimations = lua_toboolean(L, 2);
    return 0;
}

int setMouseOverCursor(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    const char* given = luaL_checklstring(L, 2, nullptr);
    // Zero-filled and written in its first 7 bytes at most, so the copy always ends in a null
    // character.
    char lower[8] = {};
    for (size_t i = 0; i + 1 < sizeof lower && given[i]; ++i)
        lower[i] = char(std::tolower(static_cast<unsigned char>(given[i])));
    // The longest word known here has 6 characters, so one of 8 or more cannot match. Like any
    // other unknown word it leaves the cursor unchanged and raises no error.
    if (std::strlen(given) >= sizeof lower)
        return 0;
    if (std::strcmp(lower, "normal") == 0)
        sprite->mouseOverCursor = 0;
    else if (std::strcmp(lower, "hand") == 0)
        sprite->mouseOverCursor = 1;
    else if (std::strcmp(lower, "none") == 0)
        sprite->mouseOverCursor = -1;
    return 0;
}

int setPaused(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    sprite->setPaused(lua_toboolean(L, 2));
    return 0;
}

int setScale(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    // The sprite is not counted: 0 means a call without a scale, 1 a table or one number for both
    // axes, 2 a number for each axis.
    const int count = lua_gettop(L) - 1;
    if (count == 0) {
        sprite->setScale(1.0, 1.0);
    } else if (lua_istable(L, 2)) {
        lua_getfield(L, 2, "x");
        lua_getfield(L, 2, "y");
        // After the two pushes "x" lies at -2 and "y" at -1. A field that is missing or no number
        // keeps the present scale of its axis; both values must be read before the pop.
        const double sx = lua_isnumber(L, -2) ? luaobject::clampScale(lua_tonumber(L, -2)) : sprite->scaleX;
        const double sy = lua_isnumber(L, -1) ? luaobject::clampScale(lua_tonumber(L, -1)) : sprite->scaleY;
        lua_pop(L, 2);
        sprite->setScale(sx, sy);
    } else if (count == 1) {
        sprite->setUniformScale(luaobject::checkScale(L, 2));
    } else {
        const double sx = luaobject::checkScale(L, 2), sy = luaobject::checkScale(L, 3);
        sprite->setScale(sx, sy);
    }
    return 0;
}

int setScaleDestination(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 3);
    const float scale = float(luaobject::checkScale(L, 2));
    sprite->setScaleDestination(scale, scale, luaobject::checkInteger(L, 3));
    return 0;
}

int setSpin(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    // The destination is the rotation the sprite already has, so a script gives only the second
    // value and never an end angle.
    sprite->setRotationDestination(sprite->rotation, luaobject::checkInteger(L, 2));
    return 0;
}

int show(lua_State* L)
{
    SpriteBase* sprite = self(L);
    luaobject::maxArguments(L, 2);
    // Anything but a table switches at once, without a transition; a call with no argument hides
    // the sprite.
    if (!lua_istable(L, 2)) {
        sprite->setVisible(lua_toboolean(L, 2));
        return 0;
    }
    lua_getfield(L, 2, "visible");
    // Only a real boolean counts. With the field missing, or set to a number, the sprite changes
    // to the opposite of its present state.
    const bool visibleAtEnd = lua_isboolean(L, -1) ? bool(lua_toboolean(L, -1)) : !sprite->isVisible();
    // Takes the field off again, so that createFromLua finds the stack as the script's call left
    // it.
    lua_pop(L, 1);
    const util::RectangleNM& bounds = sprite->getBounds();
    TransitionBase* transition =
        TransitionFactory::createFromLua(L, bounds, true, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    sprite->show(visibleAtEnd, transition);
    // Gives up the reference held here once show has returned; whatever keeps the transition
    // running needs a reference of its own.
    transition->release();
    return 0;
}

// Scripts see a function only under the name in its row, so a new method needs a row here. The
// null pair ends the list and must stay last.
const luaL_Reg functions[] = {
    {"__tostring", toString},
    {"alpha", alpha},
    {"bottom", bottom},
    {"left", left},
    {"right", right},
    {"top", top},
    {"centerX", centerX},
    {"centerY", centerY},
    {"clipRect", toString},
    {"setClip", toString},
    {"completeCurrentAnimations", completeCurrentAnimations},
    {"getName", getName},
    {"handleAction", handleAction},
    {"hasLuaAnimations", hasLuaAnimations},
    {"height", height},
    {"width", width},
    {"hittest", hittest},
    {"isAnimating", isAnimating},
    {"isPaused", isPaused},
    {"visible", visible},
    {"movePosition", movePosition},
    {"rotateBy", rotateBy},
    {"setAlphaBalance", setAlphaBalance},
    {"setAlphaDestination", setAlphaDestination},
    {"setCenter", setCenter},
    {"setColorBalance", setColorBalance},
    {"setDestination", setDestination},
    {"setFlipType", setFlipType},
    {"setHasLuaAnimations", setHasLuaAnimations},
    {"setMouseOverCursor", setMouseOverCursor},
    {"setPaused", setPaused},
    {"setPosition", setPosition},
    {"setRotation", setRotation},
    {"setScale", setScale},
    {"setScaleDestination", setScaleDestination},
    {"setSpin", setSpin},
    {"show", show},
    {"x", x},
    {"y", y},
    {nullptr, nullptr},
};

} // namespace sprite_base_lua

// The function table is a constant with static storage, so the pointer handed over here stays
// valid for the whole run.
const LuaClassBinding SpriteBase::luaClass{
    "qm.SpriteBase", nullptr, "Sprite.lua", "SpriteBase", sprite_base_lua::functions, true};

} // namespace sprite
