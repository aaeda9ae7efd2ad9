#pragma once
#include "oldengine/lang/String.h"
#include "platform/lua/ScriptSandbox.h"

#include <lua.hpp>

namespace sprite {

// Whether sprites and the canvas stay away from Lua. None of the games
// ships sprite scripts, so the binding starts off; a program that has them
// clears the flag at the start of its entry, before any sprite exists.
// While it is set no object gets a table and no script is loaded.
extern bool luaDisabled;

// One Lua class that sprites or the canvas are bound to: its registry
// metatable, the metatable whose entries it starts from, its class script,
// the field of "qm" that the script fills, and the native methods. Native
// methods win over script functions of the same name, except in the root
// sprite class, whose script may replace them; there a failing script is
// only written to the error output.
struct LuaClassBinding {
    const char* metatable;
    const char* base;
    const char* script;
    const char* className;
    const luaL_Reg* functions;
    bool scriptOverridesNatives = false;
};

// The engine's one Lua state, with the standard libraries (less the doors
// out of the sandbox), "_ALERT" and a panic handler. Scripts are loaded by
// name from the script folder below the program's folder; precompiled
// chunks are refused. The state has no lock: sprites get their tables on
// the loader thread, and Lua runs on the main thread only after loading.
class LuaHost {
public:
    static LuaHost& instance();
    // A fresh state in place of the current one (what the program starts
    // with). Only while no object has a table: tests use it.
    static void restart();

    lua_State* state() const { return m_L; }

    // The folder, relative to the program's folder, that script names are
    // taken from; empty for the program's folder itself.
    void setScriptFolder(const lang::String& folder);
    // luaL_loadfile for a script of the folder.
    int loadScript(const char* name);

    // Reports the text on top of the stack (left there) on the debugger
    // output and in a message box titled title, or "Script Error".
    void reportError(const char* title);
    // Sets the class up once; 0 when done (now or before), 1 when its
    // script failed, in which case the metatable stays as far as it got.
    int setupMetatableForClass(const LuaClassBinding& binding);
    // Calls the function below its arguments with debug.traceback as the
    // message handler; an error is reported as a script error and dropped.
    void protectedCall(int argumentCount, int resultCount);
    // Runs "Utility.lua" once, which must make the table "qm", and puts
    // "getResourceString" into it.
    void loadUtilityScript();

private:
    class Folder : public platform::ScriptFolder {
    public:
        std::optional<std::filesystem::path> resolve(const std::string& name) const override;
        lang::String prefix;
    };

    LuaHost();
    ~LuaHost();
    LuaHost(const LuaHost&) = delete;
    LuaHost& operator=(const LuaHost&) = delete;

    lua_State* m_L = nullptr;
    Folder m_folder;
    bool m_utilityLoaded = false;
};

} // namespace sprite
