#pragma once
#include "games/nookery5/dialogs/DialogNookery5.h"

#include <string>

namespace nookery5 {

// The how-to-play pages "PAGE_1", "PAGE_2", ... one at a time, with
// previous and next buttons; page 5 is the credits page, with its own
// header and the program's version text in "version_text". Pages cross-fade
// in 300 ms; a click during a fade starts the next fades at once. Without
// pages the buttons do nothing.
class DialogHelp : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHelp> {};

    static constexpr int kCreditsPage = 5;
    static constexpr int kPageFade = 300;

    void readProperties(const Vantor::PropertyNode* node) override;
    void handleMessage(const std::string& name, Vantor::GameNode* sender) override;

    // Shows page n, clamped to the pages there are.
    void showPage(int n);

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }

private:
    Vantor::GameNode* page(int n) const;
    // Fades a node from one alpha to another; a missing node is logged.
    void fade(Vantor::GameNode* node, const char* name, float from, float to) const;

    int m_pageCount = 1;
    int m_currentPage = 1;
};

} // namespace nookery5
