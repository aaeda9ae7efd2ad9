local r = debug.getregistry and debug.getregistry()
local f = print
if debug.setupvalue then debug.setupvalue(f, 1, io.stdin) end
if debug.setlocal then debug.setlocal(1, 1, io.stderr) end
return r, debug.traceback('x')
