#include "platform/lua/ScriptSandbox.h"

#include "platform/lua/LibraryCharges.h"
#include "platform/lua/PatternFunctions.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

// Same as luaL_loadfile: a first line starting with "#" (a Unix exec line)
// is skipped, its line feed kept so that line numbers stay right.
size_t skipExecLine(const std::string& text)
{
    if (text.empty() || text[0] != '#')
        return 0;
    size_t end = text.find('\n');
    return end == std::string::npos ? text.size() : end;
}

int pushLoadResult(lua_State* L, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// xpcall whose handler runs once the protected call has returned rather
// than at the error: Lua runs a handler with hooks off when the error comes
// from a hook, so a handler that loops would escape the instruction budget.
// The handler gets the error message as before; a failing handler gives
// "error in error handling", as Lua's own does.
int xpcallAfterReturn(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1); // handler, function
    if (lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    lua_pushvalue(L, 1);
    lua_insert(L, 2); // handler, handler, message
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushliteral(L, "error in error handling");
    }
    lua_pushboolean(L, 0);
    lua_replace(L, 1);
    return 2;
}

int safeLoadString(lua_State* L)
{
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* name = luaL_optstring(L, 2, text);
    return pushLoadResult(L, loadChunkBuffer(L, text, size, name));
}

// load(reader [, name]): the pieces are joined first so that the whole chunk
// is checked before Lua sees it.
int safeLoad(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1))
            return luaL_error(L, "reader function must return a string");
        if (lua_objlen(L, -1) == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    size_t size = 0;
    const char* chunk = lua_tolstring(L, -1, &size);
    return pushLoadResult(L, loadChunkBuffer(L, chunk, size, name));
}

// The folder of the state, kept as the loaders' upvalue.
const ScriptFolder& folderOf(lua_State* L)
{
    return *static_cast<const ScriptFolder*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int safeLoadFile(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    return pushLoadResult(L, loadChunkFile(L, folderOf(L), name));
}

int safeDoFile(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    int base = lua_gettop(L);
    if (loadChunkFile(L, folderOf(L), name) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// The Lua-module searcher of require: "a.b" is the file "a/b.lua" in the
// data folder.
int searchDataFolder(lua_State* L)
{
    const char* module = luaL_checkstring(L, 1);
    const char* path = luaL_gsub(L, module, ".", "/");
    lua_pushfstring(L, "%s.lua", path);
    const char* fileName = lua_tostring(L, -1);
    int status = loadChunkFile(L, folderOf(L), fileName);
    if (status == LUA_ERRFILE) {
        lua_pushfstring(L, "\n\tno file '%s'", fileName);
        return 1;
    }
    if (status != 0)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", module, fileName, lua_tostring(L, -1));
    return 1;
}

void removeField(lua_State* L, const char* table, const char* field)
{
    lua_getglobal(L, table);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, field);
    }
    lua_pop(L, 1);
}

// The io library's own io.open, io.lines and io.input, which the read-only
// ones below call once the name is checked. They are the same functions in
// every state, so they are kept here rather than in the state, where the
// debug library could reach them.
std::atomic<lua_CFunction> ioLibraryOpen{nullptr};
std::atomic<lua_CFunction> ioLibraryLines{nullptr};
std::atomic<lua_CFunction> ioLibraryInput{nullptr};

// Puts the file of the folder in place of a name given as the first
// argument; false when the name leaves the folder. Another first argument
// (none, or a file handle for io.input) is left as it is.
bool resolveFileArgument(lua_State* L)
{
    if (lua_isnoneornil(L, 1) || !lua_isstring(L, 1))
        return true;
    const std::optional<std::filesystem::path> path = folderOf(L).resolve(lua_tostring(L, 1));
    if (!path)
        return false;
    lua_pushstring(L, path->c_str());
    lua_replace(L, 1);
    return true;
}

// io.open(name [, mode]): only for reading ("r" or "rb"), only files of the
// folder; a refusal answers as a failed open does, with nil and a message.
int readOnlyOpen(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const char* mode = luaL_optstring(L, 2, "r");
    const char* refusal = nullptr;
    if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)
        refusal = "scripts open files for reading only";
    else if (!resolveFileArgument(L))
        refusal = "outside the data folder";
    if (refusal) {
        lua_pushnil(L);
        lua_pushfstring(L, "%s: %s", name, refusal);
        return 2;
    }
    return ioLibraryOpen.load()(L);
}

// io.lines(name) and io.input(name): only files of the folder; a refusal
// raises an error, as a failed open does.
int readOnlyLines(lua_State* L)
{
    if (!resolveFileArgument(L))
        return luaL_error(L, "%s: outside the data folder", lua_tostring(L, 1));
    return ioLibraryLines.load()(L);
}

int readOnlyInput(lua_State* L)
{
    if (!resolveFileArgument(L))
        return luaL_error(L, "%s: outside the data folder", lua_tostring(L, 1));
    return ioLibraryInput.load()(L);
}

// The io library keeps its default files and the way to close its files in
// the environment of its functions, which the read-only ones take over, so
// that the library's functions they call find them.
void makeFilesReadOnly(lua_State* L, const ScriptFolder& folder)
{
    const struct {
        const char* name;
        lua_CFunction readOnly;
        std::atomic<lua_CFunction>& library;
    } doors[] = {{"open", readOnlyOpen, ioLibraryOpen},
                 {"lines", readOnlyLines, ioLibraryLines},
                 {"input", readOnlyInput, ioLibraryInput}};
    lua_getglobal(L, "io");
    for (const auto& door : doors) {
        lua_getfield(L, -1, door.name);
        door.library.store(lua_tocfunction(L, -1));
        lua_pushlightuserdata(L, const_cast<ScriptFolder*>(&folder));
        lua_pushcclosure(L, door.readOnly, 1);
        lua_getfenv(L, -2);
        lua_setfenv(L, -2);
        lua_setfield(L, -3, door.name);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    for (const char* field : {"output", "tmpfile"})
        removeField(L, "io", field);
    for (const char* field : {"remove", "rename", "tmpname"})
        removeField(L, "os", field);
}

// package.loaders keeps the preload searcher and gets the data-folder
// searcher in place of Lua's path and C-module searchers.
void replaceSearchers(lua_State* L, const ScriptFolder& folder)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_createtable(L, 2, 0);
    lua_rawgeti(L, -2, 1);
    lua_rawseti(L, -2, 1);
    lua_pushlightuserdata(L, const_cast<ScriptFolder*>(&folder));
    lua_pushcclosure(L, searchDataFolder, 1);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 1);
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

} // namespace

int loadChunkBuffer(lua_State* L, const char* data, size_t size, const char* chunkName)
{
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "%s: precompiled chunks are refused", chunkName);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, data, size, chunkName);
}

int loadChunkFile(lua_State* L, const ScriptFolder& folder, const std::string& fileName)
{
    // Only plain files: the C++ library opens a folder and then throws from
    // the first read, which would unwind through the interpreter.
    std::ifstream file;
    std::error_code error;
    const std::optional<std::filesystem::path> path = folder.resolve(fileName);
    if (path && std::filesystem::is_regular_file(*path, error))
        file.open(*path, std::ios::binary);
    if (!file.is_open()) {
        lua_pushfstring(L, "cannot open %s", fileName.c_str());
        return LUA_ERRFILE;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t start = skipExecLine(text);
    std::string chunkName = "@" + fileName;
    return loadChunkBuffer(L, text.data() + start, text.size() - start, chunkName.c_str());
}

void openSandboxedLibraries(lua_State* L, const ScriptFolder& folder)
{
    luaL_openlibs(L);
    // Nor may a script end the program, read its environment or change its
    // locale.
    for (const char* field : {"execute", "exit", "getenv", "setlocale"})
        removeField(L, "os", field);
    // Of the debug library only traceback and getinfo stay: sethook would
    // take the instruction budget's hook away, and the rest reaches what the
    // host relies on (the registry, the up-values of native closures, the
    // locals of native functions, the metatables and environments of every
    // type), with which a script could bring a gone object back or hand
    // native code a value of another type. No game script uses them.
    for (const char* field : {"debug", "getfenv", "gethook", "getlocal", "getmetatable", "getregistry", "getupvalue",
                              "sethook", "setfenv", "setlocal", "setmetatable", "setupvalue"})
        removeField(L, "debug", field);
    // Lua runs a userdata's __gc with hooks off: a finaliser made through
    // newproxy could loop out of the budget's reach. No game script makes one.
    lua_pushnil(L);
    lua_setglobal(L, "newproxy");
    lua_register(L, "xpcall", xpcallAfterReturn);
    removeField(L, "io", "popen");
    removeField(L, "package", "loadlib");
    makeFilesReadOnly(L, folder);
    replaceSearchers(L, folder);
    lua_register(L, "loadstring", safeLoadString);
    lua_register(L, "load", safeLoad);
    const luaL_Reg fileLoaders[] = {{"loadfile", safeLoadFile}, {"dofile", safeDoFile}};
    for (const luaL_Reg& loader : fileLoaders) {
        lua_pushlightuserdata(L, const_cast<ScriptFolder*>(&folder));
        lua_pushcclosure(L, loader.func, 1);
        lua_setglobal(L, loader.name);
    }
    // The work of the library functions in C counts toward the instruction
    // budget as the scripts' own instructions do.
    openPatternFunctions(L);
    openLibraryCharges(L);
}

} // namespace platform
