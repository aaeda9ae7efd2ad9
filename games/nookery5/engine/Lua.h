#pragma once
#include "games/nookery5/engine/LuaArgument.h"
#include "games/nookery5/engine/LuaResult.h"

#include <initializer_list>
#include <memory>
#include <string>

struct lua_State;
struct luaL_Reg;

namespace Vantor {

class GameNode;
class LuaState;

// The game's way into Lua, over the engine's one interpreter (with its
// sandbox: no precompiled chunks, no doors to the system): run a script
// file, call a global function by a dotted name with up to five arguments
// and take its first result, set up the metatable of a bound engine class,
// and read numbers and engine objects from Lua tables. Main thread only.
class Lua {
public:
    explicit Lua(std::shared_ptr<LuaState> state);

    static constexpr const char* kScriptFolder = "script/";

    // Whether the interpreter exists; nothing else may be used without it.
    bool init();
    lua_State* interpreter() const;
    const std::string& scriptFolder() const { return m_scriptFolder; }

    // Runs one script: read through the data archive when the engine reads
    // from one, else from the file. A failure shows a warning box (caption
    // "Script Error", or "Script Error in " + path for a plain file) and
    // gives false.
    bool runScript(const std::string& path);
    bool runScriptFromArchive(const std::string& path);
    bool runScriptFile(const std::string& path);
    // The warning box with the text on top of the stack; the stack is left as it was.
    void reportError(const char* caption);

    LuaResult callFunction0(const std::string& name);
    LuaResult callFunction1(const std::string& name, const LuaArgument& a1);
    LuaResult callFunction2(const std::string& name, const LuaArgument& a1, const LuaArgument& a2);
    LuaResult callFunction3(const std::string& name, const LuaArgument& a1, const LuaArgument& a2,
                            const LuaArgument& a3);
    LuaResult callFunction4(const std::string& name, const LuaArgument& a1, const LuaArgument& a2,
                            const LuaArgument& a3, const LuaArgument& a4);
    LuaResult callFunction5(const std::string& name, const LuaArgument& a1, const LuaArgument& a2,
                            const LuaArgument& a3, const LuaArgument& a4, const LuaArgument& a5);

    // The number (or fully numeric text) of the field of the table at the
    // index into out; out keeps its value otherwise.
    static void getNumberField(lua_State* L, int index, const char* key, double& out);
    // Whether the value on top of the stack is a table carrying a live
    // engine node, and that node (null when not). Any other value, a forged
    // or stale address included, is no object.
    static bool isObject(lua_State* L);
    static GameNode* toObject(lua_State* L);

    // 0 when the class metatable exists or was made, 1 when its class script
    // failed (see the engine's class binding).
    int setupMetatableForClass(const char* baseName, const char* className, const char* scriptPath,
                               const char* tableName, const luaL_Reg* functions);

private:
    LuaResult call(const std::string& name, std::initializer_list<const LuaArgument*> arguments);
    bool runLoaded(int status, const std::string& caption);

    std::shared_ptr<LuaState> m_state;
    std::string m_scriptFolder = kScriptFolder;
};

} // namespace Vantor
