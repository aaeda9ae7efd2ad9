/*
 * Turns a dialog made from the yes/no template into a working question. The opening functions
 * replace an open dialog of the same name, create the new one and hand it to the set-up step,
 * which looks up the labels and buttons and keeps them for later changes. Parts the template lacks
 * stay null, and each later step skips them. The caller receives the dialog and still has to add
 * and show it.
 */
#include "games/nookery_shared/YesNoQuestion.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/Label.h"
#include "engine/media/Image.h"
#include "engine/scenes/Scene.h"

namespace nookery_shared {

namespace {

// Where the buttons go: Yes and No side by side, or Yes alone for a notice
// (a player name is taken; OK-only).
constexpr float kYesX = 264.0f;
constexpr float kNoX = 280.0f;
constexpr float kNoticeYesX = 383.0f;

} // namespace

YesNoQuestion::~YesNoQuestion() = default;

// Looks the child up by name and then checks its type. The cast turns both a missing child and one
// of another type into null, and the log text tells the two apart.
template <class T>
Vantor::SmartPtr<T> YesNoQuestion::fetch(const char* name)
{
    Vantor::Dialog& dialog = questionDialog();
    Vantor::GameNode* node = dialog.child(name, true);
    T* typed = dynamic_cast<T*>(node);
    if (!typed)
        Vantor::log("%s: the template lacks the %s \"%s\"; that step is skipped", dialog.name().c_str(),
                    node ? "right kind of" : "child", name);
    return Vantor::SmartPtr<T>(typed);
}

// Must run before makeOkOnly and before the accessors are of use, because the labels and buttons
// are fetched here.
void YesNoQuestion::setUp(const Vantor::UTF8String& message, const Vantor::UTF8String& header,
                          Vantor::iGuiMethod::Callback yes)
{
    Vantor::Dialog& dialog = questionDialog();
    m_message = fetch<Vantor::Label>("MESSAGE");
    m_header = fetch<Vantor::Label>("HEADER");
    m_yes = fetch<Vantor::Button>("BUTTON_YES");
    m_no = fetch<Vantor::Button>("BUTTON_NO");

    // The notice is recognised by its displayed header text, not by a key, so a caller who passes
    // that same text through openYesNoDialogWithTexts gets the one-button layout too.
    const bool notice = header.str() == Vantor::gameText("CTEXT_PLAYER_EXISTS_HEADER");
    if (m_yes)
        m_yes->setX(notice ? kNoticeYesX : kYesX);
    if (m_no) {
        if (notice)
            m_no->setVisible(false);
        else
            m_no->setX(kNoX);
    }
    if (m_yes) {
        m_yes->setTarget(&dialog);
        // Without a function from the opener, Yes closes the dialog just as No does.
        m_yes->callback = yes ? yes : &Vantor::Dialog::closeCommand;
    }
    if (m_no) {
        m_no->setTarget(&dialog);
        m_no->callback = &Vantor::Dialog::closeCommand;
    }
    if (m_header)
        m_header->setText(header);
    if (m_message)
        m_message->setText(message);
}

// Changes only the look and the No button; Yes keeps the callback that setUp gave it. Called
// before setUp it finds no buttons and does nothing.
void YesNoQuestion::makeOkOnly(const std::string& okImage)
{
    if (m_no) {
        m_no->setVisible(false);
        m_no->setEnabled(false);
    }
    if (m_yes)
        m_yes->setX(kNoticeYesX);
    const std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    if (!m_yes || !resources)
        return;
    if (std::shared_ptr<Vantor::Image> ok = resources->getImage("default", okImage))
        m_yes->setImage(ok);
    else
        Vantor::log("%s: no picture \"%s\" in the section \"default\"; the button keeps its own",
                    questionDialog().name().c_str(), okImage.c_str());
}

// The message key serves twice, as the dialog's name and as the key of its text, so asking the
// same question again replaces the open one.
Vantor::SmartPtr<Vantor::Dialog> openYesNoDialog(Vantor::Scene& scene, const std::string& messageKey,
                                                 const std::string& headerKey, Vantor::iGuiMethod::Callback yes)
{
    return openYesNoDialogWithTexts(scene, messageKey, Vantor::UTF8String(Vantor::gameText(messageKey)),
                                    Vantor::UTF8String(Vantor::gameText(headerKey)), yes);
}

Vantor::SmartPtr<Vantor::Dialog> openYesNoDialogWithTexts(Vantor::Scene& scene, const std::string& name,
                                                          const Vantor::UTF8String& message,
                                                          const Vantor::UTF8String& header,
                                                          Vantor::iGuiMethod::Callback yes)
{
    scene.removeDialog(scene.getDialog(name));
    Vantor::SmartPtr<Vantor::Dialog> dialog = scene.createDialog("DIALOG_YESNO");
    // The question is a separate base beside the dialog, so a run-time cast across the object is
    // needed; it also gives null when no dialog was created.
    auto* question = dynamic_cast<YesNoQuestion*>(dialog.get());
    if (!question) {
        Vantor::log("openYesNoDialog %s: the template \"DIALOG_YESNO\" %s", name.c_str(),
                    dialog ? "makes no yes/no question" : "is missing");
        // The scene already holds a dialog of the wrong kind at this point, so it is taken off
        // again before the empty result is returned.
        scene.removeDialog(dialog.get());
        return {};
    }
    // Named before the set-up, so that the log lines about missing children carry this question's
    // name.
    dialog->setName(name);
    question->setUp(message, header, yes);
    return dialog;
}

} // namespace nookery_shared
