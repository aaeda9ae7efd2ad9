#pragma once
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

// How engine objects and native functions meet Lua: object tables carry
// their object under "__cpp", classes are metatables registered as "vtx." +
// the class name, and native functions and members are published as
// closures whose up-value holds a wrapper.
namespace Vantor {

// The engine object held under "__cpp" by the table at that index (or the
// light user datum itself), when it is a live object of type T; null else.
template <class T>
T* luaObjectAt(lua_State* L, int index);

// For native functions of the class tables: the argument must be an object
// table ("table expected, got ...") holding a live T ("not a C++ object").
template <class T>
T* checkObject(lua_State* L, int index)
{
    luaL_checktype(L, index, LUA_TTABLE);
    T* object = luaObjectAt<T>(L, index);
    if (!object)
        luaL_argerror(L, index, "not a C++ object");
    return object;
}

LuaObject* luaObjectHandleAt(lua_State* L, int index);

// What a script is charged (chargeScriptMemory) for what an engine function
// makes for it to outlast the call, as measured in an optimised build: a
// node with its object table about a kilobyte, a step or group of an
// animation a quarter of one.
constexpr std::size_t kMadeNodeBytes = 1024;
constexpr std::size_t kMadeStepBytes = 256;

template <class T>
T* luaObjectAt(lua_State* L, int index)
{
    return dynamic_cast<T*>(luaObjectHandleAt(L, index));
}

// The field of an object table that holds its object: "__cpp", "__c++" in
// the Nookery5 form.
const char* luaObjectField();

// A class script by its file name: from "engine/", in the Nookery5 form from
// the script folder "script/".
std::string classScriptPath(const char* fileName);

// Loads a class script and leaves its function (or the error) on the stack,
// as loadChunkFile does. In the Nookery5 form it is read through the data
// archive, where the game's scripts are packed.
int loadClassScript(lua_State* L, const std::string& path);

// Copies every field of the table at `from` into the table at `to`.
void copyLuaFields(lua_State* L, int from, int to);

// Gives an object's table the class metatable registered under
// registryName, creating it on first use; nothing without a table.
void bindLuaClass(const char* registryName, const luaL_Reg* functions, const char* className, LuaObject* object,
                  const char* baseName, const char* classScript);

// Makes the class table vtx[className] (and "vtx") when no script has made
// it, so that a class without a class script still gets its functions.
void ensureVtxClassTable(lua_State* L, const char* className);

// Creates the class metatable unless it exists: the base's fields, the
// class script's class table vtx[className], "__index", then the native
// functions. 0 when it exists or was made, 1 on failure (a failing class
// script shows a warning box captioned "setupMetatableForClass").
int makeClassMetatable(lua_State* L, const char* registryName, const char* baseName, const char* classScript,
                       const char* className, const luaL_Reg* functions);

// A closure bound to an object (not one taking its object from self) may
// outlive it: a script can keep a copy of the function after the object's
// service is replaced or shut down. Such closures hold their object's life,
// which the object ends as it goes (LuaState::unbindVtxFunctions); a call
// after that does nothing.
std::shared_ptr<const bool> luaBindingLife(const void* object);
void endLuaBindings(const void* object);
// True, with a log line, when the life has ended.
bool luaBindingEnded(const std::shared_ptr<const bool>& life);

// Base of the closure wrappers. Wrappers live in a full user datum that is
// the closure's up-value and are destroyed when Lua collects it. Scripts
// cannot reach the up-values of native closures (Lua 5.1's debug library
// refuses them), so the up-value is always the wrapper the closure was made
// with.
class LuaWrapperBase {
public:
    explicit LuaWrapperBase(std::weak_ptr<LuaState> state) : m_state(std::move(state)) {}
    virtual ~LuaWrapperBase() = default;
    LuaWrapperBase(const LuaWrapperBase&) = delete;
    LuaWrapperBase& operator=(const LuaWrapperBase&) = delete;

protected:
    template <class W>
    static W* fromUpvalue(lua_State* L)
    {
        return static_cast<W*>(lua_touserdata(L, lua_upvalueindex(1)));
    }
    // The first remaining argument, taken off the stack; nil when none.
    LuaVar getArgument(lua_State* L) const;

    template <class A>
    A convertArgument(lua_State* L) const
    {
        LuaVar value = getArgument(L);
        if constexpr (std::is_same_v<A, LuaVar>)
            return value;
        else if constexpr (std::is_same_v<A, std::string>)
            return value.toStdString();
        else if constexpr (std::is_same_v<A, UTF8String>)
            return value.toUTF8String();
        else if constexpr (std::is_pointer_v<A>)
            return dynamic_cast<A>(value.toObject());
        else
            static_assert(std::is_same_v<A, LuaVar>, "argument type without a conversion from Lua");
    }

    template <class R, class Invoke>
    static int pushResult(lua_State* L, Invoke&& invoke)
    {
        if constexpr (std::is_void_v<R>) {
            invoke();
            return 0;
        } else {
            lua_push::push(L, invoke());
            return 1;
        }
    }

private:
    std::weak_ptr<LuaState> m_state;
};

namespace lua_binding {
template <class... A>
struct FirstOf {
    using type = void;
};
template <class A0, class... A>
struct FirstOf<A0, A...> {
    using type = A0;
};
template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    static constexpr size_t arity = sizeof...(A);
    using First = typename FirstOf<A...>::type;
};
template <class M>
struct MemberTraits;
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    static constexpr size_t arity = sizeof...(A);
    using First = typename FirstOf<A...>::type;
};
template <class C, class R, class... A>
struct MemberTraits<R (C::*)(A...) const> : MemberTraits<R (C::*)(A...)> {
};
} // namespace lua_binding

// A free function with no argument or one (LuaVar, text, UTF8String or an
// object pointer), returning nothing, a bool, a text or an object.
template <class F>
class LuaWrapper : public LuaWrapperBase {
    using Traits = lua_binding::FunctionTraits<F>;
    static_assert(Traits::arity <= 1, "bound functions take at most one argument");

public:
    LuaWrapper(std::weak_ptr<LuaState> state, F function) : LuaWrapperBase(std::move(state)), m_function(function) {}

    static int call(lua_State* L)
    {
        auto* self = fromUpvalue<LuaWrapper>(L);
        if constexpr (Traits::arity == 0) {
            return pushResult<typename Traits::Result>(L, [&] { return self->m_function(); });
        } else {
            using A = std::decay_t<typename Traits::First>;
            A argument = self->template convertArgument<A>(L);
            return pushResult<typename Traits::Result>(L, [&] { return self->m_function(argument); });
        }
    }

private:
    F m_function;
};

// A member function of a bound object, or (fromSelf) of the object whose
// table is passed as self.
template <class M>
class LuaMemWrapper : public LuaWrapperBase {
    using Traits = lua_binding::MemberTraits<M>;
    using Class = typename Traits::Class;
    static_assert(Traits::arity <= 1, "bound members take at most one argument");

public:
    LuaMemWrapper(std::weak_ptr<LuaState> state, M member, Class* object)
        : LuaWrapperBase(std::move(state)), m_object(object), m_fromSelf(object == nullptr), m_member(member),
          m_life(object ? luaBindingLife(object) : nullptr)
    {
    }

    static int call(lua_State* L)
    {
        auto* self = fromUpvalue<LuaMemWrapper>(L);
        Class* object = self->m_object;
        if (!self->m_fromSelf && luaBindingEnded(self->m_life))
            return 0;
        if (self->m_fromSelf) {
            object = luaObjectAt<Class>(L, 1);
            if (!object)
                return luaL_argerror(L, 1, "not a C++ object");
            lua_remove(L, 1);
        }
        M member = self->m_member;
        if constexpr (Traits::arity == 0) {
            return pushResult<typename Traits::Result>(L, [object, member] { return (object->*member)(); });
        } else {
            using A = std::decay_t<typename Traits::First>;
            A argument = self->template convertArgument<A>(L);
            return pushResult<typename Traits::Result>(L, [&] { return (object->*member)(argument); });
        }
    }

private:
    Class* m_object;
    bool m_fromSelf;
    M m_member;
    std::shared_ptr<const bool> m_life;
};

namespace lua_binding {
template <class W>
int collect(lua_State* L)
{
    static_cast<W*>(lua_touserdata(L, 1))->~W();
    return 0;
}

// Pushes a new closure whose up-value is a full user datum holding W.
template <class W, class... Args>
void pushClosure(lua_State* L, Args&&... args)
{
    void* memory = lua_newuserdata(L, sizeof(W));
    new (memory) W(std::forward<Args>(args)...);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &collect<W>);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, &W::call, 1);
}
} // namespace lua_binding

template <class F>
void LuaTableRef::bindFunction(F function) const
{
    lua_State* L = m_table.interpreter();
    if (!L)
        return;
    LuaStackGuard guard(L);
    lua_binding::pushClosure<LuaWrapper<F>>(L, m_table.state(), function);
    setFromStack();
}

template <class M, class T>
void LuaTableRef::bindMember(M member, T* object) const
{
    lua_State* L = m_table.interpreter();
    if (!L)
        return;
    LuaStackGuard guard(L);
    lua_binding::pushClosure<LuaMemWrapper<M>>(L, m_table.state(), member,
                                               static_cast<typename lua_binding::MemberTraits<M>::Class*>(object));
    setFromStack();
}

template <class M>
void LuaTableRef::bindMember(M member) const
{
    bindMember(member, static_cast<typename lua_binding::MemberTraits<M>::Class*>(nullptr));
}

} // namespace Vantor
