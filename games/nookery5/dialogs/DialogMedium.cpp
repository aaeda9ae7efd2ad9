/*
 * Builds a message box on the current scene and relays its buttons' commands. open() finds or
 * makes a dialog named after its header, and layOut() binds its children and drops the buttons the
 * layout does not use. showKeepsakes() may follow, since it relies on the message label that
 * layOut() bound. A pressed button goes through handleMessage() to sendAndClose(), which sends the
 * stored command to the scene that opened the box and then closes it.
 */
#include "games/nookery5/dialogs/DialogMedium.h"

#include "engine/frame/core/Log.h"
#include "engine/media/AnchorPoint.h"
#include "games/nookery_shared/DialogSupport.h"

#include <algorithm>
#include <cmath>

namespace nookery5 {

namespace {

constexpr float kMessageWidth = 519.0f;
// messageTop() measures upwards from this y, so a taller message starts higher.
constexpr float kMessageBottom = 355.0f;
constexpr float kShortMessage = 115.0f;
constexpr float kShortMessageExtra = 25.0f;
constexpr float kPictureX = 314.0f;
constexpr float kPictureBox = 100.0f;
constexpr float kPictureBoxWidth = 300.0f;
constexpr float kSmallestScale = 0.1f;

using nookery_shared::templateChildAs;

// The left and right buttons with their frames, or the centre ones.
const char* const kSideChildren[] = {"BUTTON_LEFT", "BUTTON_RIGHT", "BUTTONHOLDER_LEFT", "BUTTONHOLDER_RIGHT"};
const char* const kCenterChildren[] = {"BUTTON_CENTER", "BUTTONHOLDER_CENTER"};

} // namespace

Vantor::SmartPtr<DialogMedium> DialogMedium::open(const std::string& templateName, const Vantor::UTF8String& headerText,
                                                  const Vantor::UTF8String& messageText, bool centerOnly,
                                                  const std::string& centerCommand, const std::string& leftCommand,
                                                  const std::string& rightCommand)
{
    Vantor::Scene* scene = nookery_shared::currentScene();
    if (!scene) {
        Vantor::log("DialogMedium %s: no current scene", templateName.c_str());
        return {};
    }
    if (!headerText.empty())
        scene->removeDialog(scene->getDialog(headerText.str()));
    // The header text doubles as the dialog's name, which is how a later open() with the same
    // header finds this dialog to remove it.
    const std::string instance = headerText.empty() ? templateName : headerText.str();
    Vantor::SmartPtr<DialogMedium> dialog(dynamic_cast<DialogMedium*>(scene->getDialog(instance)));
    if (dialog && !dialog->canLayOut(centerOnly)) {
        scene->removeDialog(dialog.get());
        dialog = nullptr;
    }
    if (!dialog) {
        Vantor::SmartPtr<Vantor::Dialog> made = scene->createDialog(templateName);
        dialog = dynamic_cast<DialogMedium*>(made.get());
        if (!dialog) {
            Vantor::log("DialogMedium: the template \"%s\" %s", templateName.c_str(),
                        made ? "makes no DialogMedium" : "is missing");
            scene->removeDialog(made.get());
            return {};
        }
        // createDialog() was given only the template's name, so the instance name is set here for
        // getDialog() to find next time.
        dialog->setName(instance);
    }
    dialog->layOut(*scene, headerText, messageText, centerOnly, centerCommand, leftCommand, rightCommand);
    return dialog;
}

// Only buttons and their holders are checked. Missing labels do not rule a dialog out, as layOut()
// and showKeepsakes() cope without them.
bool DialogMedium::canLayOut(bool centerOnly) const
{
    if (centerOnly)
        return child("BUTTON_CENTER", true) && child("BUTTONHOLDER_CENTER", true);
    return std::all_of(std::begin(kSideChildren), std::end(kSideChildren),
                       [this](const char* name) { return child(name, true) != nullptr; });
}

void DialogMedium::layOut(Vantor::Scene& scene, const Vantor::UTF8String& headerText,
                          const Vantor::UTF8String& messageText, bool centerOnly, const std::string& centerCommand,
                          const std::string& leftCommand, const std::string& rightCommand)
{
    m_centerOnly = centerOnly;
    // The reference to the scene is weak, so an open dialog does not keep its scene alive;
    // sendAndClose() has to lock it before use.
    m_scene = &scene;
    m_centerCommand = centerCommand;
    m_leftCommand = leftCommand;
    m_rightCommand = rightCommand;
    m_headerLabel = templateChildAs<Vantor::Label>(*this, "HEADER");
    m_messageLabel = templateChildAs<Vantor::Label>(*this, "MESSAGE");
    m_centerButton = templateChildAs<Vantor::Button>(*this, "BUTTON_CENTER");
    m_leftButton = templateChildAs<Vantor::Button>(*this, "BUTTON_LEFT");
    m_rightButton = templateChildAs<Vantor::Button>(*this, "BUTTON_RIGHT");
    // A child that the template lacks, or that an earlier layout removed, is simply skipped.
    auto removeAll = [this](const auto& names) {
        for (const char* name : names)
            if (Vantor::GameNode* node = child(name, true))
                node->setObsolete(true);
    };
    // The pointers of the unused buttons are cleared along with their nodes, so the accessors
    // return null instead of a button that is on its way out.
    if (centerOnly) {
        removeAll(kSideChildren);
        m_leftButton = nullptr;
        m_rightButton = nullptr;
    } else {
        removeAll(kCenterChildren);
        m_centerButton = nullptr;
    }
    if (!headerText.empty() && m_headerLabel)
        m_headerLabel->setText(headerText);
    if (!messageText.empty() && m_messageLabel)
        m_messageLabel->setText(messageText);
}

// A message below 115 units counts as 25 taller: height 100 counts as 125 and starts at 230, while
// height 115 counts as itself and starts at 240.
float DialogMedium::messageTop(float messageHeight)
{
    const float counted = messageHeight < kShortMessage ? messageHeight + kShortMessageExtra : messageHeight;
    return kMessageBottom - counted;
}

// Gives the picture's centre, 5 units above the middle between y 103 and the message's top,
// rounded down to a whole unit: a top of 230 gives floor(63.5) + 98 = 161.
float DialogMedium::pictureY(float top) { return std::floor((top - 103.0f) * 0.5f) + 98.0f; }

// The tighter side decides: 600 x 150 fits by width at 0.5 and by height at 0.67, so the scale is
// 0.5. A size of zero or less counts as fitting, which avoids a division by zero.
float DialogMedium::pictureScale(float width, float height)
{
    auto fit = [](float box, float size) { return size > 0.0f ? std::clamp(box / size, kSmallestScale, 1.0f) : 1.0f; };
    return std::min(fit(kPictureBox, height), fit(kPictureBoxWidth, width));
}

void DialogMedium::showKeepsakes(DialogMedium& dialog, const std::shared_ptr<Vantor::Image>& image, int frame)
{
    if (Vantor::GameNode* keepsakes = dialog.child("KEEPSAKES", true))
        keepsakes->setObsolete(true);
    Vantor::Label* message = dialog.m_messageLabel.get();
    float top = kMessageBottom;
    if (message) {
        message->setWidth(kMessageWidth);
        // The text is laid out again after the width change, so that textHeight() measures the
        // lines as wrapped at the new width.
        message->layout();
        top = messageTop(message->textHeight());
        message->setY(top);
    }
    Vantor::SmartPtr<Vantor::Sprite> picture(new Vantor::Sprite(kPictureX, pictureY(top), image));
    // With the anchor in the centre, kPictureX and pictureY() name the picture's middle, and
    // scaling it later does not shift it.
    picture->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    if (frame != 0)
        picture->setFrame(frame);
    // A second call replaces the earlier picture instead of adding another on top.
    if (dialog.m_picture)
        dialog.m_picture->setObsolete(true);
    dialog.m_picture = picture;
    // The picture can go behind the message only if the message has a parent; otherwise it is
    // added to the dialog directly.
    if (message && message->parent())
        picture->moveBehind(message);
    else
        dialog.addComponent(Vantor::SmartPtr<Vantor::GameNode>(picture.get()), false);
    // The scale comes last because it is worked out from the size of the new sprite, before any
    // scaling and with its frame already chosen.
    picture->setScale(pictureScale(picture->width(), picture->height()));
}

void DialogMedium::handleMessage(const std::string& name, Vantor::GameNode*)
{
    const std::string* command = name == "BUTTON_CENTER" ? &m_centerCommand
        : name == "BUTTON_LEFT"                          ? &m_leftCommand
        : name == "BUTTON_RIGHT"                         ? &m_rightCommand
                                                         : nullptr;
    if (command)
        sendAndClose(*command);
}

void DialogMedium::sendAndClose(const std::string& command)
{
    // The scene's handling of the command may release the last other reference to this dialog; the
    // hold keeps it alive until close() has run.
    Vantor::SmartPtr<DialogMedium> hold(this);
    if (Vantor::SmartPtr<Vantor::Scene> scene = m_scene.lock())
        scene->handleMessage(command, this);
    else
        Vantor::log("DialogMedium %s: the scene that opened it is gone; \"%s\" not sent", this->name().c_str(),
                    command.c_str());
    close();
}

} // namespace nookery5
