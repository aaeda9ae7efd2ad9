-- The game's start-up script: the screens' steps that the scenes leave to Lua.

-- The splash has been shown: on to the loading screen, cross-faded.
function onSplashDone()
    vtx.setTransition("TRANSITION_SPLASH")
    vtx.gotoScene("SCENE_LOAD")
end
