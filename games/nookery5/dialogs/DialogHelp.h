#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"
#include "games/nookery_shared/HelpPager.h"

#include <string>

namespace nookery5 {

// How Nookery5 turns its help pages: as many as the template holds, each
// faded in 300 ms (a click during a fade starts the next fades at once);
// page 5 is the credits page, with its own header.
inline constexpr nookery_shared::HelpRules kHelpRules{0, nookery_shared::HelpRules::PageFade::Alpha,
                                                      nookery_shared::HelpRules::Header::CreditsSwap};

// The how-to-play pages "PAGE_1", "PAGE_2", ... one at a time, with
// previous and next buttons; the credits page carries the program's version
// text in "version_text". Without pages the buttons do nothing.
class DialogHelp : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHelp> {};

    void readProperties(const Vantor::PropertyNode* node) override;
    void handleMessage(const std::string& name, Vantor::GameNode* sender) override;

    void showPage(int n) { m_pager.showPage(n); }
    int pageCount() const { return m_pager.pageCount(); }
    int currentPage() const { return m_pager.currentPage(); }

private:
    nookery_shared::HelpPager m_pager{*this, kHelpRules};
};

} // namespace nookery5
