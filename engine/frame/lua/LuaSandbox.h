#pragma once
#include "platform/lua/ScriptLimits.h"

#include <lua.hpp>

#include <string>

namespace Vantor {

// Where scripts may come from. Every chunk the interpreter loads, whether the
// engine asks or a script calls load, loadstring, loadfile, dofile or
// require, goes through these: files only from inside the data folder (the
// working directory), never precompiled chunks, whose byte code Lua 5.1
// does not verify.

// Loads a chunk from memory; a chunk starting with the byte-code signature
// is refused. Returns a Lua load status and leaves the function or the error
// message on the stack, as luaL_loadbuffer does.
int loadChunkBuffer(lua_State* L, const char* data, size_t size, const char* chunkName);

// Loads a script file from the data folder with the chunk name "@" + name.
int loadChunkFile(lua_State* L, const std::string& fileName);

// Opens the standard libraries without the doors out of the sandbox that no
// game script needs (os.execute, io.popen, package.loadlib, the C-module
// searchers, every way to write, remove or rename a file) and routes the
// script loaders, and io.open, io.lines and io.input for reading, through
// the data folder.
void openSandboxedLibraries(lua_State* L);

// The interpreter's limits: a memory cap and an instruction budget per call
// from the engine (newLimitedState); every call the engine or a game makes
// into scripts goes through protectedCall, so that a runaway script is
// stopped with an error in the log and the game goes on.
using platform::chargeScriptMemory;
using platform::chargeScript;
using platform::closeLimitedState;
using platform::newLimitedState;
using platform::protectedCall;
using platform::setScriptLimits;

} // namespace Vantor
