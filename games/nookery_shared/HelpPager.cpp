/*
 * Turns the pages of a how-to-play dialog by cross-fading the old page against the new one. setUp
 * must run after the template is read, since it counts the pages and hides those behind the first.
 * Button messages then reach showPage through handleMessage, which fades both pages, adjusts the
 * header and buttons and finally records the new page. The rules decide whether a script or the
 * dialog's own alpha animations do the fading.
 */
#include "games/nookery_shared/HelpPager.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/Sprite.h"
#include "games/nookery_shared/DialogSupport.h"
#include "games/nookery_shared/NumberedNodes.h"

#include <algorithm>

namespace nookery_shared {

namespace {

std::string pageName(int n) { return "PAGE_" + Vantor::intToString(n); }

} // namespace

// Both arguments are kept by reference, so they must outlive the pager. Until setUp has counted,
// an unfixed page count stands at 1, and showPage then clamps to page 1 and does nothing.
HelpPager::HelpPager(Vantor::Dialog& dialog, const HelpRules& rules)
    : m_dialog(dialog), m_rules(rules), m_pageCount(rules.fixedPageCount > 0 ? rules.fixedPageCount : 1)
{
}

Vantor::GameNode* HelpPager::page(int n) const { return m_dialog.child(pageName(n), true); }

void HelpPager::setUp()
{
    // One walk finds every page, however many the template holds.
    const NumberedNodes pages(m_dialog, "PAGE_");
    int found = 0;
    // Counting stops at the first gap: with PAGE_1, PAGE_2 and PAGE_4 the result is 2, and PAGE_4
    // is neither counted nor hidden below.
    while (pages.find(found + 1))
        ++found;
    if (m_rules.fixedPageCount <= 0) {
        m_pageCount = found;
        if (found == 0)
            Vantor::log("%s: the template has no \"PAGE_1\"; the page buttons do nothing", m_dialog.name().c_str());
    }
    for (int n = 2; n <= found; ++n)
        if (auto* sprite = dynamic_cast<Vantor::Sprite*>(pages.find(n)))
            sprite->setAlpha(0.0f);
    m_currentPage = 1;
    enableButton("BUTTON_PREV", false);
}

bool HelpPager::handleMessage(const std::string& message)
{
    if (message == "BUTTON_PREV")
        showPage(m_currentPage - 1);
    else if (message == "BUTTON_NEXT")
        showPage(m_currentPage + 1);
    else
        return false;
    // True even when the turn was clamped away, because the message was still meant for the pager.
    return true;
}

void HelpPager::showPage(int n)
{
    // Without pages there is nothing to show or fade.
    if (m_pageCount < 1)
        return;
    // std::clamp needs its upper bound to be at least the lower one, which the check above
    // ensures. On page 3 of 3, a request for page 4 becomes 3 and ends at the next test.
    n = std::clamp(n, 1, m_pageCount);
    if (n == m_currentPage)
        return;
    fadePage(m_currentPage, 1.0f, 0.0f);
    fadePage(n, 0.0f, 1.0f);
    turnHeader(m_currentPage, n);
    enableButton("BUTTON_PREV", n != 1);
    enableButton("BUTTON_NEXT", n != m_pageCount);
    // Set last, because the fades and the header above still need the old page number.
    m_currentPage = n;
}

void HelpPager::fadePage(int n, float from, float to) const
{
    if (m_rules.pageFade == HelpRules::PageFade::Script)
        Vantor::callLuaGlobal(luaGlobal("fadeThing"), page(n), from, to);
    else
        fadeChild(pageName(n), from, to);
}

void HelpPager::fadeChild(const std::string& name, float from, float to) const
{
    auto* sprite = dynamic_cast<Vantor::Sprite*>(m_dialog.child(name, true));
    if (!sprite) {
        Vantor::log("%s: no \"%s\" to fade; that step is skipped", m_dialog.name().c_str(), name.c_str());
        return;
    }
    // Without the animation group the child jumps straight to its final alpha, so the right page
    // still ends up visible.
    const std::shared_ptr<Vantor::ModifierGroup> animations = dialogAnimations();
    if (!animations) {
        sprite->setAlpha(to);
        return;
    }
    animations->addChild(Vantor::ModifierAlpha::create(sprite, from, to, kPageFadeMs));
}

void HelpPager::turnHeader(int from, int to) const
{
    if (m_rules.header == HelpRules::Header::ScriptReappear) {
        Vantor::callLuaGlobal(luaGlobal("fadeAndReappearTitle"), templateChild(m_dialog, "HEADER"));
        return;
    }
    // The two page numbers always differ here. Going from 4 to 5 brings the credits header in, 5
    // to 4 takes it out, and 2 to 3 leaves the header alone.
    if (to == kCreditsPage) {
        fadeChild("LABEL_HEADER", 1.0f, 0.0f);
        fadeChild("LABEL_HEADER_CREDITS", 0.0f, 1.0f);
    } else if (from == kCreditsPage) {
        fadeChild("LABEL_HEADER_CREDITS", 1.0f, 0.0f);
        fadeChild("LABEL_HEADER", 0.0f, 1.0f);
    }
}

void HelpPager::enableButton(const std::string& name, bool on) const
{
    if (auto* button = templateChildAs<Vantor::Button>(m_dialog, name))
        button->setEnabled(on);
}

} // namespace nookery_shared
