-- The menu sprites that fly out when the player leaves the main menu.
choreographyExits = {
    {
        { name = "MM_LOGO" },
        { name = "BUTTON_CHANGENAME" },
        { name = "BUTTON_SETTINGS" },
        { name = "BUTTON_HOWTOPLAY" },
        { name = "BUTTON_TROPHY" },
        { name = "BUTTON_EXTRAS" },
        { name = "BUTTON_CREDIT" },
        { name = "BUTTON_QUIT" },
        { name = "LABEL_WELCOME" },
        { name = "LABEL_PLAYERNAME" },
    },
}

function startSequence_OnExit(scene, delay) end
