-- The class table of every node bound to Lua.
vtx = vtx or {}
vtx.GameNode = vtx.GameNode or {}
