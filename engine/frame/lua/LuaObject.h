#pragma once

namespace Vantor {

class LuaVar;

// An engine object that owns a Lua table (nodes, sprites, dialogs, scenes).
// Scripts see the object as that table, which carries the object under
// "__cpp". Only addresses of live LuaObjects are ever accepted back from a
// script (fromHandle), so a table that copies, keeps or invents a "__cpp"
// value cannot make the engine use a dead or foreign pointer.
class LuaObject {
public:
    LuaObject();
    LuaObject(const LuaObject&);
    LuaObject& operator=(const LuaObject&) { return *this; }
    virtual ~LuaObject();

    virtual const LuaVar& luaTable() const = 0;

    // The live object at that address, or null.
    static LuaObject* fromHandle(const void* handle);

protected:
    // Called first thing by a destructor that may still run scripts, so
    // that nothing reaches the half-destroyed object from Lua.
    void retireHandle();
};

} // namespace Vantor
