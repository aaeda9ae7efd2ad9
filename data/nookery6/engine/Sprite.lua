-- The engine's sprite class as the scripts see it: the engine's own
-- functions, no additions in the demo data.
vtx = vtx or {}
vtx.Sprite = vtx.Sprite or {}
