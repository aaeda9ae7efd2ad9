#pragma once
#include "oldengine/sprite/SaveFailureListener.h"

#include <mutex>
#include <utility>

namespace larder_shared {

// How the older games tell the player that a save failed: in the game's own
// notice dialog, never in a system message box. A box at start-up (the
// settings store saves before any window is up) would hold the window
// thread, so that neither the game's window nor a signal would be answered.
// The message waits, from whatever thread saved, until the running canvas's
// logic step takes it (showWaitingNotice).
//
// The notice dialog is the data's "SaveNoticeDlg": the texts "SaveNoticeHead"
// (what failed) and "SaveNoticeText" (why), and the button "bSaveNoticeOk",
// whose command hides it.
class SaveNotice : public sprite::SaveFailureListener {
public:
    static constexpr const char* kDialog = "SaveNoticeDlg";
    static constexpr const char* kOkCommand = "bSaveNoticeOk";

    // On any thread: keeps the message for the canvas.
    void showSaveFailure(const lang::String& message) override;
    // The message not shown yet, once; empty when there is none.
    lang::String take();
    // The dialog's two lines: the message up to and with its first ": ",
    // and the rest (the reason); a message without one is the first line.
    static std::pair<lang::String, lang::String> lines(const lang::String& message);

private:
    std::mutex m_lock;
    lang::String m_waiting;
};

// Shows the notice's waiting message, if any, in the canvas's notice dialog
// of the layer's Dialog and Text classes: the dialog shown (its place in
// front is the caller's), or null when nothing waits or the data lacks it.
template <class Dialog, class Text, class Canvas>
Dialog* showWaitingNotice(Canvas& canvas, SaveNotice& notice)
{
    const lang::String message = notice.take();
    if (message.isEmpty())
        return nullptr;
    auto* dialog = canvas.template dialogNamed<Dialog>(SaveNotice::kDialog);
    if (!dialog)
        return nullptr;
    const auto [head, reason] = SaveNotice::lines(message);
    if (auto* text = dynamic_cast<Text*>(canvas.child(dialog, "SaveNoticeHead")))
        text->setText(head);
    if (auto* text = dynamic_cast<Text*>(canvas.child(dialog, "SaveNoticeText")))
        text->setText(reason);
    dialog->setVisible(true);
    return dialog;
}

} // namespace larder_shared
