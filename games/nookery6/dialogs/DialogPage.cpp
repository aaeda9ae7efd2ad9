/*
 * Adds to the base dialog a fade in when shown and a close button wired to the base's fading
 * close.
 */
#include "games/nookery6/dialogs/DialogPage.h"

namespace nookery6 {

void DialogPage::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    if (requiredChild("BUTTON_CLOSE"))
        setChildCallback("BUTTON_CLOSE", &DialogNookery6::onCloseButton);
}

void DialogPage::onShow()
{
    DialogNookery6::onShow();
    fadeIn();
}

} // namespace nookery6
