#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/gui/Button.h"
#include "engine/gui/LabelInput.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// Asks a new player's name: OK (or Return) makes the profile, makes it the
// current one and closes the dialog. While no profile exists it cannot be
// cancelled: it then shows only OK, in the middle. The typing focus stays
// in the name field wherever the dialog is clicked.
class DialogNameInput : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogNameInput> {};

    void readProperties(const Vantor::PropertyNode* node) override;
    // Fades in and gives the name field the focus.
    void onShow() override;
    bool onLeftDown(const Vantor::MouseMessageData& at) override;
    bool onLeftUp(const Vantor::MouseMessageData& at) override;

    // Each change of the text: a tick, and OK only for a name that is not
    // blank.
    void onNameChanged();
    // A blank name does nothing; a taken one shows a notice and leaves the
    // dialog open; a new one becomes the current player.
    void onOk();

    // The name as typed, without blanks at either end.
    static Vantor::UTF8String stripped(const Vantor::UTF8String& text);

    Vantor::LabelInput* nameInput() const { return m_nameInput.get(); }

private:
    void focusName();

    Vantor::SmartPtr<Vantor::LabelInput> m_nameInput;
    Vantor::SmartPtr<Vantor::Button> m_ok;
};

} // namespace nookery6
