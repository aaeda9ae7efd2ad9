#pragma once
#include "oldengine/sprite/SaveFailureListener.h"

#include <deque>
#include <mutex>
#include <utility>

namespace larder_shared {

// How the older games tell the player that a save failed, or that saved
// data was found damaged and kept aside: in the game's own notice dialog,
// never in a system message box. A box at start-up (the settings store
// saves before any window is up) would hold the window thread, so that
// neither the game's window nor a signal would be answered. The messages
// wait, from whatever thread saved or read, until the running canvas's
// logic step shows them one at a time (showWaitingNotice).
//
// The notice dialog is the data's "SaveNoticeDlg": the texts "SaveNoticeHead"
// (what failed) and "SaveNoticeText" (why), and the button "bSaveNoticeOk",
// whose command hides it.
class SaveNotice : public sprite::SaveFailureListener {
public:
    static constexpr const char* kDialog = "SaveNoticeDlg";
    static constexpr const char* kOkCommand = "bSaveNoticeOk";

    // On any thread: keep the message for the canvas.
    void showSaveFailure(const lang::String& message) override { keep(message); }
    void showDamagedData(const lang::String& message) override { keep(message); }
    bool waiting();
    // The next message not shown yet, once; empty when there is none.
    lang::String take();
    // The dialog's two lines: the message up to and with its first ": ",
    // and the rest (the reason); a message without one is the first line.
    static std::pair<lang::String, lang::String> lines(const lang::String& message);

private:
    void keep(const lang::String& message);

    std::mutex m_lock;
    std::deque<lang::String> m_waiting;
};

// Shows the notice's next waiting message, if any, in the canvas's notice
// dialog of the layer's Dialog and Text classes once the dialog is closed:
// the dialog shown (its place in front is the caller's), or null when
// nothing waits, the dialog still shows the last one, or the data lacks it.
template <class Dialog, class Text, class Canvas>
Dialog* showWaitingNotice(Canvas& canvas, SaveNotice& notice)
{
    if (!notice.waiting())
        return nullptr;
    auto* dialog = canvas.template dialogNamed<Dialog>(SaveNotice::kDialog);
    if (!dialog || dialog->isVisible())
        return nullptr;
    const auto [head, reason] = SaveNotice::lines(notice.take());
    if (auto* text = dynamic_cast<Text*>(canvas.child(dialog, "SaveNoticeHead")))
        text->setText(head);
    if (auto* text = dynamic_cast<Text*>(canvas.child(dialog, "SaveNoticeText")))
        text->setText(reason);
    dialog->setVisible(true);
    return dialog;
}

} // namespace larder_shared
