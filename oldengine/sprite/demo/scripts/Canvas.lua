-- Script methods of the canvas (none yet besides the engine's).
qm.Canvas = {}
