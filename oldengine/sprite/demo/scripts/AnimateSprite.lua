-- Script methods of the class (none yet besides the engine's).
qm.AnimateSprite = {}
