#pragma once
#include "games/nookery6/dialogs/DialogNookery6.h"

namespace nookery6 {

// A page of the main menu (help, extras, credits) as it stands until each
// gets its own content: the template's texts, faded in, and a button
// "BUTTON_CLOSE" that fades it out.
class DialogPage : public DialogNookery6 {
public:
    void readProperties(const Vantor::PropertyNode* node) override;
    void onShow() override;
};

} // namespace nookery6
