#pragma once
#include "engine/frame/core/BaseObject.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

namespace Vantor {

class LuaVar;
class LuaTableRef;

// The engine's one Lua 5.1 interpreter, held shared for the whole run. Every
// value (LuaVar) keeps the state it lives in alive. Main thread only.
class LuaState : public BaseObject {
public:
    enum eLoadSource { LoadFile = 0, LoadString = 1, LoadArchiveFile = 2 };

    // Creates and owns a new interpreter (init runs at once).
    LuaState();
    // Wraps a handle that Lua passed to a native function; never closes it.
    explicit LuaState(lua_State* interpreter);
    ~LuaState() override;
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    bool init();
    lua_State* interpreter() const { return m_L; }
    // The state of the interpreter's main thread for a state that wraps a
    // coroutine's handle; the state itself otherwise. A value kept past the
    // native call that took it must live there: the coroutine's handle is
    // freed when Lua collects the coroutine.
    static std::shared_ptr<LuaState> onMainThread(std::shared_ptr<LuaState> state);
    bool isOwner() const { return m_owner; }
    std::shared_ptr<LuaState> shared() { return std::static_pointer_cast<LuaState>(shared_from_this()); }

    // Loads and runs one chunk protected; its first result, nil when it
    // returned nothing, failed to load or raised an error (the error text and
    // the traceback go to the engine log).
    LuaVar run(const std::string& text, eLoadSource kind);
    LuaVar runFile(const std::string& fileName, bool remember);
    LuaVar runString(const std::string& code);
    // Runs the code as the body of a function of self, with self = object.
    LuaVar runMethodCode(const LuaVar& object, const std::string& code);

    LuaVar getGlobals();
    LuaTableRef getGlobal(const std::string& name);
    // The global table "vtx", where the engine's services bind the functions
    // scripts call; made when missing.
    LuaTableRef vtxTable();
    // For a service that goes: clears those of the names that "vtx" holds,
    // and ends every function bound to the object, copies that scripts kept
    // included (a call then does nothing).
    void unbindVtxFunctions(std::span<const char* const> names, const void* object);
    LuaVar newTable();
    // Full collection; memory freed in kilobytes.
    int collectGarbage();

    // Lua's traceback below the running function, also written to standard
    // output; empty when the debug library is gone.
    std::string traceback(const std::string& message);
    std::string getTraceback() { return traceback(""); }

    static std::string typeName(int type);
    // For native functions: field of the table in argument 2 as a number,
    // when it is one (or a numeric string); out is left alone otherwise.
    static void luaGetNumberField(lua_State* L, const char* field, double& out);

    const std::vector<std::pair<std::string, eLoadSource>>& scriptList() const { return m_scriptList; }

    // The message handler of every protected call the engine makes: logs the
    // error text and the traceback, then replaces the error value with nil.
    static int onError(lua_State* L);
    // Calls function with the nargs values on top of the stack, protected
    // with onError; on an error the results are nils. For engine operations
    // that may run script code through metamethods.
    static void callProtected(lua_State* L, int (*function)(lua_State*), int nargs, int nresults);

private:
    static int onAlert(lua_State* L);
    static int onPanic(lua_State* L);
    static int print(lua_State* L);
    int loadChunk(const std::string& text, eLoadSource kind);

    lua_State* m_L = nullptr;
    bool m_owner = false;
    // For a wrapping state: whether m_L is known to be the main thread, and
    // the state of the main thread once asked for.
    bool m_mainThread = false;
    std::shared_ptr<LuaState> m_main;
    std::vector<std::pair<std::string, eLoadSource>> m_scriptList;
};

} // namespace Vantor
