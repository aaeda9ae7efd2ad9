/*
 * Sets up the pager once the base has read the dialog, then hands it every message except the
 * closing one.
 */
#include "games/nookery6/dialogs/DialogHelp.h"

namespace nookery6 {

void DialogHelp::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery6::readProperties(node);
    m_pager.setUp();
}

void DialogHelp::handleMessage(const std::string& message, Vantor::GameNode*)
{
    if (message == "Close Help Dialog")
        fadeOutAndClose();
    else
        m_pager.handleMessage(message);
}

} // namespace nookery6
