#include "games/nookery5/dialogs/DialogHelp.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/Sprite.h"
#include "games/nookery5/engine/ProgramVersion.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>

namespace nookery5 {

namespace {

using nookery_shared::templateChild;
using nookery_shared::templateChildAs;

void setNodeAlpha(Vantor::GameNode* node, float alpha)
{
    if (auto* sprite = dynamic_cast<Vantor::Sprite*>(node))
        sprite->setAlpha(alpha);
}

void enable(Vantor::Button* button, bool on)
{
    if (button)
        button->setEnabled(on);
}

} // namespace

Vantor::GameNode* DialogHelp::page(int n) const { return child("PAGE_" + Vantor::intToString(n), true); }

void DialogHelp::readProperties(const Vantor::PropertyNode* node)
{
    DialogNookery5::readProperties(node);
    m_pageCount = 0;
    while (page(m_pageCount + 1))
        ++m_pageCount;
    if (m_pageCount == 0)
        Vantor::log("%s: the template has no \"PAGE_1\"; the page buttons do nothing", name().c_str());
    for (int n = 2; n <= m_pageCount; ++n)
        setNodeAlpha(page(n), 0.0f);
    setNodeAlpha(templateChild(*this, "LABEL_HEADER_CREDITS"), 0.0f);
    enable(templateChildAs<Vantor::Button>(*this, "BUTTON_PREV"), false);
    if (auto* version = templateChildAs<Vantor::Label>(*this, "version_text"))
        version->setText(Vantor::UTF8String(Vantor::getProgramVersion()));
}

void DialogHelp::handleMessage(const std::string& name, Vantor::GameNode*)
{
    if (name == "BUTTON_OK")
        close();
    else if (name == "BUTTON_PREV")
        showPage(m_currentPage - 1);
    else if (name == "BUTTON_NEXT")
        showPage(m_currentPage + 1);
}

void DialogHelp::fade(Vantor::GameNode* node, const char* name, float from, float to) const
{
    auto* sprite = dynamic_cast<Vantor::Sprite*>(node);
    if (!sprite) {
        Vantor::log("%s: no \"%s\" to fade; that step is skipped", this->name().c_str(), name);
        return;
    }
    const std::shared_ptr<Vantor::ModifierGroup> animations = nookery_shared::dialogAnimations();
    if (!animations) {
        sprite->setAlpha(to);
        return;
    }
    animations->addChild(Vantor::ModifierAlpha::create(sprite, from, to, kPageFade));
}

void DialogHelp::showPage(int n)
{
    // Without pages there is nothing to show or fade.
    if (m_pageCount < 1)
        return;
    n = std::clamp(n, 1, m_pageCount);
    if (n == m_currentPage)
        return;
    const std::string from = "PAGE_" + Vantor::intToString(m_currentPage);
    const std::string to = "PAGE_" + Vantor::intToString(n);
    fade(page(m_currentPage), from.c_str(), 1.0f, 0.0f);
    fade(page(n), to.c_str(), 0.0f, 1.0f);
    if (n == kCreditsPage) {
        fade(child("LABEL_HEADER", true), "LABEL_HEADER", 1.0f, 0.0f);
        fade(child("LABEL_HEADER_CREDITS", true), "LABEL_HEADER_CREDITS", 0.0f, 1.0f);
    } else if (m_currentPage == kCreditsPage) {
        fade(child("LABEL_HEADER_CREDITS", true), "LABEL_HEADER_CREDITS", 1.0f, 0.0f);
        fade(child("LABEL_HEADER", true), "LABEL_HEADER", 0.0f, 1.0f);
    }
    enable(templateChildAs<Vantor::Button>(*this, "BUTTON_PREV"), n != 1);
    enable(templateChildAs<Vantor::Button>(*this, "BUTTON_NEXT"), n != m_pageCount);
    m_currentPage = n;
}

} // namespace nookery5
