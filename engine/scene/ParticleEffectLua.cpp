// The Lua class "vtx.ParticleEffect": playing an effect from a script.
#include "engine/scene/ParticleEffectLua.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/scene/ParticleEffect.h"

namespace Vantor {
namespace {

// The effect is the first argument, as in effect:play(), so a function's own arguments start at
// index 2.
ParticleEffect* checkEffect(lua_State* L) { return checkObject<ParticleEffect>(L, 1); }

int addInitialTime(lua_State* L)
{
    ParticleEffect* effect = checkEffect(L);
    if (lua_gettop(L) != 2)
        luaL_argerror(L, 3, "too many arguments");
    // A Lua number can lie outside the range of int, so it is limited before the conversion; the
    // effect then applies its own cap, kMaxInitialMs.
    effect->addInitialTime(saturatedInt(luaL_checknumber(L, 2)));
    return 0;
}

int play(lua_State* L)
{
    checkEffect(L)->play();
    return 0;
}

int stop(lua_State* L)
{
    checkEffect(L)->stop();
    return 0;
}

// "start" and "play" run the same function; the null pair ends the list.
const luaL_Reg kParticleEffectFunctions[] = {
    {"addInitialTime", addInitialTime}, {"play", play}, {"start", play}, {"stop", stop}, {nullptr, nullptr},
};

} // namespace

void bindParticleEffectLuaClass(ParticleEffect& effect)
{
    // Without an interpreter behind its table, the effect simply gets no Lua class.
    lua_State* L = effect.luaTable().interpreter();
    if (!L)
        return;
    ensureVtxClassTable(L, "ParticleEffect");
    bindLuaClass("vtx.ParticleEffect", kParticleEffectFunctions, "ParticleEffect", &effect, "vtx.Sprite", nullptr);
}

} // namespace Vantor
