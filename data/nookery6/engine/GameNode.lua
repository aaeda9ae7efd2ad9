-- The engine's node class as the scripts see it: the engine's own functions,
-- no additions in the demo data.
vtx = vtx or {}
vtx.GameNode = vtx.GameNode or {}
