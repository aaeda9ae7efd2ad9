#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/iGuiMethod.h"

#include <string>

namespace Vantor {
class Dialog;
class Scene;
} // namespace Vantor

namespace nookery_shared {

// What a yes/no question is, whatever the game's dialog base: a header, a
// message, a Yes button that calls a function of the opener, and a No
// button that closes the question at once. The template "DIALOG_YESNO"
// provides "HEADER", "MESSAGE", "BUTTON_YES" and "BUTTON_NO".
class YesNoQuestion {
public:
    virtual ~YesNoQuestion();

    // Lays the question out and binds its buttons to the dialog: Yes calls
    // the function (the dialog as its target; the dialog stays open unless
    // the function closes it), or without one closes the dialog; No closes
    // it at once, without fade or sound. The notice that a player name is
    // taken keeps one Yes button, moved to the middle.
    void setUp(const Vantor::UTF8String& message, const Vantor::UTF8String& header, Vantor::iGuiMethod::Callback yes);
    // One OK button: No hidden and disabled, Yes in the middle showing the
    // game's OK picture of the section "default". A game whose data lacks
    // that picture keeps the Yes picture (logged): the notice can always be
    // closed.
    void makeOkOnly(const std::string& okImage = kOkImage);

    // Nookery6's OK picture.
    static constexpr const char* kOkImage = "BUTTON_OK";

    Vantor::Label* header() const { return m_header.get(); }
    Vantor::Label* message() const { return m_message.get(); }
    Vantor::Button* yesButton() const { return m_yes.get(); }
    Vantor::Button* noButton() const { return m_no.get(); }

protected:
    // The dialog this question is.
    virtual Vantor::Dialog& questionDialog() = 0;

private:
    template <class T>
    Vantor::SmartPtr<T> fetch(const char* name);

    Vantor::SmartPtr<Vantor::Label> m_header;
    Vantor::SmartPtr<Vantor::Label> m_message;
    Vantor::SmartPtr<Vantor::Button> m_yes;
    Vantor::SmartPtr<Vantor::Button> m_no;
};

// Makes the question from "DIALOG_YESNO" on the scene, named after the
// message key, after removing an open dialog of that name, and sets it up
// with the texts of both keys. Neither added to the scene's tree nor shown.
// Null (logged) when the template is missing or makes no yes/no question.
Vantor::SmartPtr<Vantor::Dialog> openYesNoDialog(Vantor::Scene& scene, const std::string& messageKey,
                                                 const std::string& headerKey, Vantor::iGuiMethod::Callback yes);
// The same with texts of the caller's own and the dialog named name.
Vantor::SmartPtr<Vantor::Dialog> openYesNoDialogWithTexts(Vantor::Scene& scene, const std::string& name,
                                                          const Vantor::UTF8String& message,
                                                          const Vantor::UTF8String& header,
                                                          Vantor::iGuiMethod::Callback yes);

} // namespace nookery_shared
