#pragma once
#include "oldengine/lang/String.h"

namespace larder_shared {

// A name typed into the profile prompt and accepted, whichever sprite layer
// draws it: the backdrop and the prompt go, the profile list gains the name,
// the profile becomes current and the list hides. The canvas gives
// setShown, profileList and useProfile (it befriends this function).
template <class Canvas, class Prompt>
void takeTypedProfile(Canvas& canvas, Prompt& prompt, const lang::String& name)
{
    canvas.setShown("blackdrop", false);
    prompt.setVisible(false);
    if (canvas.profileList)
        canvas.profileList->addProfile(name);
    canvas.useProfile(name);
    if (canvas.profileList)
        canvas.profileList->setVisible(false);
}

} // namespace larder_shared
