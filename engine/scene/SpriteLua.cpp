// The Lua class "vtx.Sprite": the functions sprite tables offer on top of
// those of "vtx.GameNode", animations included.
#include "engine/scene/SpriteLua.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/ProtectedIndex.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/AnimationBuilder.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <string>

namespace Vantor {
namespace {

Sprite* checkSprite(lua_State* L) { return checkObject<Sprite>(L, 1); }

// Functions with a fixed number of arguments report another count at the
// given argument with the given message.
void requireCount(lua_State* L, int count, int argument, const char* message)
{
    if (lua_gettop(L) != count)
        luaL_argerror(L, argument, message);
}

// Functions that change the sprite push nothing and report one result, so
// a script receives its last argument back.
constexpr int kLastArgument = 1;

int pushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}

int pushPair(lua_State* L, float x, float y)
{
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, y);
    lua_setfield(L, -2, "y");
    return 1;
}

// The value on top of the stack, popped, as a number when it is one;
// otherwise the fallback.
float popNumberOr(lua_State* L, float fallback)
{
    double value = fallback;
    if (lua_isnumber(L, -1))
        value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return static_cast<float>(value);
}

// The table field as a number when it is one; otherwise the fallback.
float fieldOr(lua_State* L, int table, const char* key, float fallback)
{
    lua_getfield(L, table, key);
    return popNumberOr(L, fallback);
}

// The same read protected, for readers that hold C++ objects meanwhile: a
// script error raised through them would unwind past those objects.
float guardedFieldOr(lua_State* L, int table, const char* key, float fallback)
{
    pushFieldProtected(L, table, key);
    return popNumberOr(L, fallback);
}

int lastIndex(const Sprite& sprite) { return sprite.image() ? sprite.image()->frameCount() - 1 : 0; }

int addSequentialAnimation(lua_State* L)
{
    requireCount(L, 3, 1, "wrong number of arguments");
    Sprite* sprite = checkSprite(L);
    if (lua_isnil(L, 3))
        return 0;
    lua_getfield(L, 3, "sprite");
    if (!lua_isnil(L, -1))
        sprite = checkObject<Sprite>(L, lua_gettop(L));
    lua_pop(L, 1);
    lua_getfield(L, 3, "duration");
    const int duration = saturatedInt(lua_tonumber(L, -1));
    lua_pop(L, 1);
    // Errors first: a Lua error would unwind past the C++ objects below.
    checkAnimationDescription(L, 3);
    chargeScriptMemory(L, kMadeStepBytes);
    if (std::shared_ptr<AnimTree> animations = applicationAnimTree()) {
        lua_pushvalue(L, 3);
        ModifierPtr last = sprite->buildAnimation(L, lua_gettop(L), *animations, duration);
        lua_pop(L, 1);
        if (last)
            animations->setAnchor(last);
    }
    lua_pushvalue(L, 3);
    return 1;
}

int alpha(lua_State* L) { return pushNumber(L, checkSprite(L)->color().alpha()); }

int beginAnimation(lua_State* L)
{
    GameNode* node = checkObject<GameNode>(L, 1);
    (void)node;
    if (lua_gettop(L) < 1 || lua_gettop(L) > 2)
        luaL_argerror(L, 3, "wrong number of arguments");
    // Before the name: a refusal is a Lua error, which would unwind past it.
    chargeScriptMemory(L, kMadeStepBytes + (lua_isstring(L, 2) ? lua_objlen(L, 2) : 0));
    std::string name = "Lua animations";
    if (lua_type(L, 2) == LUA_TSTRING || lua_type(L, 2) == LUA_TNUMBER)
        name = lua_tostring(L, 2);
    if (std::shared_ptr<AnimTree> animations = applicationAnimTree())
        animations->beginAnimation(name, animations->currentSceneGroup());
    return kLastArgument;
}

int beginSimultaneousAnimation(lua_State* L)
{
    checkObject<GameNode>(L, 1);
    requireCount(L, 1, 2, "wrong number of arguments");
    if (std::shared_ptr<AnimTree> animations = applicationAnimTree())
        animations->beginSimultaneous();
    return kLastArgument;
}

int endSimultaneousAnimation(lua_State* L)
{
    GameNode* node = checkObject<GameNode>(L, 1);
    requireCount(L, 1, 2, "wrong number of arguments");
    chargeScriptMemory(L, kMadeStepBytes);
    if (std::shared_ptr<AnimTree> animations = applicationAnimTree())
        animations->endSimultaneous(node);
    return kLastArgument;
}

int firstFrame(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 1, 2, "too many arguments");
    sprite->setFrame(0);
    return kLastArgument;
}

int frame(lua_State* L) { return pushNumber(L, checkSprite(L)->currentFrame()); }
int frameCount(lua_State* L) { return pushNumber(L, lastIndex(*checkSprite(L)) + 1); }
int height(lua_State* L) { return pushNumber(L, checkSprite(L)->height()); }
int left(lua_State* L) { return pushNumber(L, checkSprite(L)->left()); }
int top(lua_State* L) { return pushNumber(L, checkSprite(L)->top()); }
int width(lua_State* L) { return pushNumber(L, checkSprite(L)->width()); }
int rotation(lua_State* L) { return pushNumber(L, checkSprite(L)->rotation()); }

int isInside(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    float x = 0.0f;
    float y = 0.0f;
    if (lua_gettop(L) == 3) {
        x = static_cast<float>(lua_tonumber(L, 2));
        y = static_cast<float>(lua_tonumber(L, 3));
    } else if (lua_gettop(L) == 2) {
        x = fieldOr(L, 2, "x", 0.0f);
        y = fieldOr(L, 2, "y", 0.0f);
    } else {
        luaL_argerror(L, 2, "too few arguments");
    }
    lua_pushboolean(L, sprite->isInside({x, y}));
    return 1;
}

int lastFrame(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 1, 2, "too many arguments");
    sprite->setFrame(lastIndex(*sprite));
    return kLastArgument;
}

// The field as a string when it is one (read protected, as guardedFieldOr).
bool stringField(lua_State* L, int table, const char* key, std::string& out)
{
    pushFieldProtected(L, table, key);
    const bool found = lua_type(L, -1) == LUA_TSTRING;
    if (found)
        out = lua_tostring(L, -1);
    lua_pop(L, 1);
    return found;
}

// An anchor or pivot of the Nookery5 table: a name, or a table whose
// missing "x" or "y" keeps the point's own coordinate.
template <class ByKind, class ByXY>
void readPlainPoint(lua_State* L, int table, const char* key, const char* other, const AnchorPoint& current,
                    ByKind byKind, ByXY byXY)
{
    pushFieldProtected(L, table, key);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        pushFieldProtected(L, table, other);
    }
    const int value = lua_gettop(L);
    if (lua_type(L, value) == LUA_TSTRING) {
        const int kind = AnchorPoint::kindOf(lua_tostring(L, value));
        if (kind >= 0)
            byKind(static_cast<std::uint32_t>(kind));
    } else if (lua_istable(L, value)) {
        byXY(guardedFieldOr(L, value, "x", current.x), guardedFieldOr(L, value, "y", current.y));
    }
    lua_pop(L, 1);
}

// The Nookery5 form of "new" and "newChildSprite": a plain sprite made from
// the table's "x", "y", "image" (with "section"), "name", "alpha" and anchor
// and pivot; no other key is read and no factory is asked. The keys are read
// while the sprite and its texts are held, so they are read protected.
Sprite* plainSpriteFrom(lua_State* L, int table)
{
    if (!lua_istable(L, table))
        return new Sprite(0.0f, 0.0f, 0.0f, 0.0f);
    auto* sprite =
        new Sprite(guardedFieldOr(L, table, "x", 0.0f), guardedFieldOr(L, table, "y", 0.0f), 0.0f, 0.0f);
    std::string image;
    std::string section;
    const std::shared_ptr<ResourceManager> resources = gApplication ? gApplication->resourceManager() : nullptr;
    if (resources && stringField(L, table, "image", image) && stringField(L, table, "section", section))
        sprite->setImage(resources->getImage(section, image));
    std::string name;
    if (stringField(L, table, "name", name))
        sprite->setName(name);
    pushFieldProtected(L, table, "alpha");
    if (lua_isnumber(L, -1))
        sprite->setAlpha(static_cast<float>(lua_tonumber(L, -1)));
    lua_pop(L, 1);
    readPlainPoint(
        L, table, "anchorpoint", "anchorPoint", sprite->anchorPoint(),
        [sprite](std::uint32_t kind) { sprite->setAnchorPoint(kind); },
        [sprite](float x, float y) { sprite->setAnchorPoint(x, y); });
    readPlainPoint(
        L, table, "pivotpoint", "pivotPoint", sprite->pivotPoint(),
        [sprite](std::uint32_t kind) { sprite->setPivotPoint(kind); },
        [sprite](float x, float y) { sprite->setPivotPoint(x, y); });
    return sprite;
}

// A new sprite without a parent: like every node it lives once a parent
// or other holder takes it.
int newSprite(lua_State* L)
{
    chargeScriptMemory(L, kMadeNodeBytes);
    Sprite* sprite = nullptr;
    if (engineVariant() == EngineVariant::Nookery5) {
        sprite = plainSpriteFrom(L, 1);
    } else {
        const float x = lua_isnumber(L, 1) ? static_cast<float>(lua_tonumber(L, 1)) : 0.0f;
        sprite = new Sprite(x, 0.0f, 0.0f, 0.0f);
    }
    lua_push::pushObject(L, sprite);
    return 1;
}

int newChildSprite(lua_State* L)
{
    Sprite* parent = checkSprite(L);
    requireCount(L, 2, 3, "must have one table argument");
    if (engineVariant() == EngineVariant::Nookery5)
        luaL_checktype(L, 2, LUA_TTABLE);
    chargeScriptMemory(L, kMadeNodeBytes);
    if (engineVariant() == EngineVariant::Nookery5) {
        SmartPtr<Sprite> child = plainSpriteFrom(L, 2);
        child->becomeChildOf(parent);
        lua_push::pushObject(L, child.get());
        return 1;
    }
    if (!gApplication || !gApplication->objectFactory())
        return 0;
    lua_pushvalue(L, 2);
    LuaVar description(gApplication->luaState(), -1);
    SmartPtr<Sprite> child = gApplication->objectFactory()->createFromLua(description).cast<Sprite>();
    // A description that names a class other than a sprite gives nothing.
    if (!child)
        return 0;
    child->becomeChildOf(parent);
    lua_push::pushObject(L, child.get());
    return 1;
}

// The anchor or pivot argument: a name, a table {x, y} (a missing
// coordinate keeps the current one) or two numbers.
struct PointArgument {
    bool named = false;
    std::uint32_t kind = 0;
    float x = 0.0f;
    float y = 0.0f;
};

PointArgument pointArgument(lua_State* L, const AnchorPoint& current)
{
    PointArgument point;
    if (lua_gettop(L) == 2) {
        const int type = lua_type(L, 2);
        if (type == LUA_TSTRING || type == LUA_TNUMBER) {
            const char* word = lua_tostring(L, 2);
            const int kind = AnchorPoint::kindOf(word);
            if (kind < 0)
                luaL_argerror(L, 2, lua_pushfstring(L, "invalid option '%s'", word));
            point.named = true;
            point.kind = static_cast<std::uint32_t>(kind);
        } else if (type == LUA_TTABLE) {
            point.x = fieldOr(L, 2, "x", current.x);
            point.y = fieldOr(L, 2, "y", current.y);
        } else {
            luaL_typerror(L, 2, "table");
        }
    } else if (lua_gettop(L) == 3) {
        point.x = static_cast<float>(luaL_checknumber(L, 2));
        point.y = static_cast<float>(luaL_checknumber(L, 3));
    } else {
        luaL_argerror(L, 4, "wrong number of arguments");
    }
    return point;
}

AnchorPoint explicitPoint(const PointArgument& point) { return AnchorPoint({point.x, point.y}); }

void relocateAnchor(Sprite& sprite, const PointArgument& point)
{
    if (point.named)
        sprite.relocateAnchorPoint(point.kind);
    else
        sprite.relocateAnchorPoint(explicitPoint(point));
}

void relocatePivot(Sprite& sprite, const PointArgument& point)
{
    if (point.named)
        sprite.relocatePivotPoint(point.kind);
    else
        sprite.relocatePivotPoint(explicitPoint(point));
}

void setAnchor(Sprite& sprite, const PointArgument& point)
{
    if (point.named)
        sprite.setAnchorPoint(point.kind);
    else
        sprite.setAnchorPoint(point.x, point.y);
}

void setPivot(Sprite& sprite, const PointArgument& point)
{
    if (point.named)
        sprite.setPivotPoint(point.kind);
    else
        sprite.setPivotPoint(point.x, point.y);
}

// sprite:function(anchor) for the anchor or the pivot point, whose current
// coordinates fill in what a table leaves out.
template <const AnchorPoint& (GraphicsSettings::*Current)() const, void (*Apply)(Sprite&, const PointArgument&)>
int placePoint(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    Apply(*sprite, pointArgument(L, (sprite->*Current)()));
    return kLastArgument;
}

int scale(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    return pushPair(L, sprite->scaleX(), sprite->scaleY());
}

int skew(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    return pushPair(L, sprite->skewX(), sprite->skewY());
}

int setAlpha(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 2, 3, "too many arguments");
    sprite->setAlpha(static_cast<float>(luaL_checknumber(L, 2)));
    return kLastArgument;
}

int setColor(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 2, 3, "must have one table argument");
    luaL_checktype(L, 2, LUA_TTABLE);
    const Color& current = sprite->color();
    sprite->setColor(Color(fieldOr(L, 2, "alpha", current.alpha()), fieldOr(L, 2, "red", current.red()),
                           fieldOr(L, 2, "green", current.green()), fieldOr(L, 2, "blue", current.blue())));
    return kLastArgument;
}

template <void (GraphicsSettings::*Setter)(bool)>
int setFlip(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 2, 3, "too many arguments");
    (sprite->*Setter)(lua_toboolean(L, 2) != 0);
    return kLastArgument;
}

int setFrame(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 2, 3, "too many arguments");
    sprite->setFrame(saturatedInt(std::round(luaL_checknumber(L, 2))));
    return kLastArgument;
}

int setObsolete(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 1, 2, "too many arguments");
    sprite->setObsolete(true);
    return kLastArgument;
}

int setRotation(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    requireCount(L, 2, 3, "too many arguments");
    sprite->setRotation(static_cast<float>(luaL_checknumber(L, 2)));
    return kLastArgument;
}

// setScale and setSkew: nothing (only setScale: 1, 1), one number for
// both axes, a table {x, y} keeping missing axes, or two numbers.
template <float (GraphicsSettings::*GetX)() const, float (GraphicsSettings::*GetY)() const,
          void (GraphicsSettings::*SetX)(float), void (GraphicsSettings::*SetY)(float), bool NumberForBoth>
int setAxes(lua_State* L)
{
    Sprite* sprite = checkSprite(L);
    if (lua_gettop(L) > 3)
        luaL_argerror(L, 4, "too many arguments");
    float x = 1.0f;
    float y = 1.0f;
    if (lua_gettop(L) == 1) {
        if (!NumberForBoth)
            luaL_argerror(L, 2, "value expected");
    } else if (lua_gettop(L) == 2) {
        // A number, or a text that reads as one, sets both axes.
        if (NumberForBoth && lua_isnumber(L, 2)) {
            x = y = static_cast<float>(lua_tonumber(L, 2));
        } else if (lua_type(L, 2) == LUA_TTABLE) {
            x = fieldOr(L, 2, "x", (sprite->*GetX)());
            y = fieldOr(L, 2, "y", (sprite->*GetY)());
        } else {
            luaL_typerror(L, 2, "table");
        }
    } else {
        x = static_cast<float>(luaL_checknumber(L, 2));
        y = static_cast<float>(luaL_checknumber(L, 3));
    }
    (sprite->*SetX)(x);
    (sprite->*SetY)(y);
    return kLastArgument;
}

const luaL_Reg kSpriteFunctions[] = {
    {"addSequentialAnimation", addSequentialAnimation},
    {"alpha", alpha},
    {"beginAnimation", beginAnimation},
    {"beginSimultaneousAnimation", beginSimultaneousAnimation},
    {"endSimultaneousAnimation", endSimultaneousAnimation},
    {"firstFrame", firstFrame},
    {"frame", frame},
    {"frameCount", frameCount},
    {"height", height},
    {"isInside", isInside},
    {"lastFrame", lastFrame},
    {"left", left},
    {"new", newSprite},
    {"newChildSprite", newChildSprite},
    {"relocateAnchorPoint", placePoint<&GraphicsSettings::anchorPoint, relocateAnchor>},
    {"relocatePivotPoint", placePoint<&GraphicsSettings::pivotPoint, relocatePivot>},
    {"rotation", rotation},
    {"scale", scale},
    {"setAlpha", setAlpha},
    {"setAnchorPoint", placePoint<&GraphicsSettings::anchorPoint, setAnchor>},
    {"setColor", setColor},
    {"setFlipImageHorizontal", setFlip<&GraphicsSettings::setFlipHorizontal>},
    {"setFlipImageVertical", setFlip<&GraphicsSettings::setFlipVertical>},
    {"setFrame", setFrame},
    {"setObsolete", setObsolete},
    {"setPivotPoint", placePoint<&GraphicsSettings::pivotPoint, setPivot>},
    {"setRotation", setRotation},
    {"setScale",
     setAxes<&GraphicsSettings::scaleX, &GraphicsSettings::scaleY, &GraphicsSettings::setScaleX,
             &GraphicsSettings::setScaleY, true>},
    {"setSkew",
     setAxes<&GraphicsSettings::skewX, &GraphicsSettings::skewY, &GraphicsSettings::setSkewX,
             &GraphicsSettings::setSkewY, false>},
    {"skew", skew},
    {"top", top},
    {"width", width},
    {nullptr, nullptr},
};

} // namespace

void bindSpriteLuaClass(Sprite& sprite)
{
    bindLuaClass("vtx.Sprite", kSpriteFunctions, "Sprite", &sprite, "vtx.GameNode",
                 classScriptPath("Sprite.lua").c_str());
}

} // namespace Vantor
