-- The class table of sprites, on top of the node's.
vtx = vtx or {}
vtx.Sprite = vtx.Sprite or {}
