-- The game's start-up script: the game's own table, which the scripts run
-- after this one fill.
nookery = {}
