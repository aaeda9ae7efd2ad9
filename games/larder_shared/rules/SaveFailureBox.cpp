/*
 * Builds a fresh warning box request for each failure message and hands it to the platform,
 * keeping no state between calls.
 */
#include "games/larder_shared/rules/SaveFailureBox.h"

#include "oldengine/lang/ResourceString.h"
#include "platform/system/MessageBox.h"

namespace larder_shared {

void SaveFailureBox::showSaveFailure(const lang::String& message)
{
    platform::MessageBoxRequest box;
    box.title = lang::getResourceString("IDS_GAMETITLE").c_str();
    box.text = message.c_str();
    box.icon = platform::MessageBoxIcon::Warning;
    platform::messageBox(box);
}

} // namespace larder_shared
