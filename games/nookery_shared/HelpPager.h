#pragma once
#include "games/nookery_shared/HelpRules.h"

#include <string>

namespace Vantor {
class Dialog;
class GameNode;
} // namespace Vantor

namespace nookery_shared {

// The paging of a how-to-play dialog: its pages "PAGE_1", "PAGE_2", ...
// (anywhere below the dialog) are shown one at a time, turned with
// "BUTTON_PREV" and "BUTTON_NEXT"; the previous button is enabled exactly
// off the first page, the next button off the last. The page shown stays
// until the dialog goes.
class HelpPager {
public:
    static constexpr int kPageFadeMs = 300;
    static constexpr int kCreditsPage = 5;

    HelpPager(Vantor::Dialog& dialog, const HelpRules& rules);

    // Once the dialog's template is read: the pages counted (unless the
    // rules fix their number), every page from the second on at alpha 0,
    // page 1 current, "BUTTON_PREV" disabled.
    void setUp();
    // "BUTTON_PREV" and "BUTTON_NEXT" turn the page; false for any other
    // message.
    bool handleMessage(const std::string& message);
    // Shows page n, clamped to the pages there are; nothing when it is the
    // page shown or there are no pages.
    void showPage(int n);

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }

private:
    Vantor::GameNode* page(int n) const;
    void fadePage(int n, float from, float to) const;
    // An alpha fade of a named child; a missing one is logged.
    void fadeChild(const std::string& name, float from, float to) const;
    void turnHeader(int from, int to) const;
    void enableButton(const std::string& name, bool on) const;

    Vantor::Dialog& m_dialog;
    const HelpRules& m_rules;
    int m_pageCount;
    int m_currentPage = 1;
};

} // namespace nookery_shared
