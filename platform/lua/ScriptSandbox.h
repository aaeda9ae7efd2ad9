#pragma once
#include <lua.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Where the scripts of one Lua state may come from: the file a script name
// stands for, or nothing when the name leaves the data folder.
class ScriptFolder {
public:
    virtual ~ScriptFolder() = default;
    virtual std::optional<std::filesystem::path> resolve(const std::string& name) const = 0;
};

// Every chunk a sandboxed state loads, whether its host asks or a script
// calls load, loadstring, loadfile, dofile or require, goes through these:
// files only from the state's script folder, never precompiled chunks, whose
// byte code Lua 5.1 does not verify.

// Loads a chunk from memory; a chunk starting with the byte-code signature
// is refused. Returns a Lua load status and leaves the function or the error
// message on the stack, as luaL_loadbuffer does.
int loadChunkBuffer(lua_State* L, const char* data, size_t size, const char* chunkName);

// Loads the script file that the folder gives for the name, with the chunk
// name "@" + name; a refused name or one that is not a plain file gives
// LUA_ERRFILE.
int loadChunkFile(lua_State* L, const ScriptFolder& folder, const std::string& name);

// Opens the standard libraries without the doors out of the sandbox that no
// game script needs (os.execute, os.exit, os.getenv, os.setlocale,
// the debug library but debug.traceback and debug.getinfo, io.popen, package.loadlib, the C-module searchers) and
// routes the script loaders through the functions above. Files are read-only for scripts: io.open opens for reading
// only, and it, io.lines and io.input take names from the script folder as the loaders do; io.output, io.tmpfile,
// os.remove, os.rename and os.tmpname are gone. The pattern functions and the others whose work in C grows with their
// input charge it to the instruction budget (openPatternFunctions, openLibraryCharges). The folder must outlive the
// state.
void openSandboxedLibraries(lua_State* L, const ScriptFolder& folder);

} // namespace platform
