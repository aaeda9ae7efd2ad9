#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery_shared/HelpPager.h"

#include <string>

namespace nookery6 {

// How Nookery6 turns its help pages: always five (a page the template
// lacks is handed to the script as nil), faded by the script, the header
// faded out and in again by the script on every change.
inline constexpr nookery_shared::HelpRules kHelpRules{5, nookery_shared::HelpRules::PageFade::Script,
                                                      nookery_shared::HelpRules::Header::ScriptReappear};

// How to play: the pages "PAGE_1" to "PAGE_5" one at a time, turned with
// "BUTTON_PREV" and "BUTTON_NEXT"; "Close Help Dialog" fades it out. Shown
// without a fade of its own; every new dialog starts on page 1.
class DialogHelp : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHelp> {};

    void readProperties(const Vantor::PropertyNode* node) override;
    void handleMessage(const std::string& message, Vantor::GameNode* sender) override;

    void showPage(int n) { m_pager.showPage(n); }
    int pageCount() const { return m_pager.pageCount(); }
    int currentPage() const { return m_pager.currentPage(); }

private:
    nookery_shared::HelpPager m_pager{*this, kHelpRules};
};

} // namespace nookery6
