/*
 * Prepares the help dialog's pages, credits header and version text when its properties are read,
 * then routes its messages: "BUTTON_OK" closes it and the rest go to the pager.
 */
#include "games/nookery5/dialogs/DialogHelp.h"

#include "engine/gui/Label.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/engine/ProgramVersion.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery5 {

void DialogHelp::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery5::readProperties(node);
    m_pager.setUp();
    // The credits header starts fully transparent; a template without that sprite just skips this
    // step.
    if (auto* creditsHeader =
            dynamic_cast<Vantor::Sprite*>(nookery_shared::templateChild(*this, "LABEL_HEADER_CREDITS")))
        creditsHeader->setAlpha(0.0f);
    if (auto* version = nookery_shared::templateChildAs<Vantor::Label>(*this, "version_text"))
        version->setText(Vantor::UTF8String(Vantor::getProgramVersion()));
}

void DialogHelp::handleMessage(const std::string& name, Vantor::GameNode*)
{
    if (name == "BUTTON_OK")
        close();
    else
        m_pager.handleMessage(name);
}

} // namespace nookery5
