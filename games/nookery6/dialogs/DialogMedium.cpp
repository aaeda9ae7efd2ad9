/*
 * Builds a message box in two layouts, a message with one or two buttons and a trophy notice with
 * one, and passes button presses on to the scene that opened it. create makes the dialog from a
 * template in the current scene; the layout methods then look up labels and buttons, drop the
 * buttons not wanted and store the commands. The setters for pictures and button images work on
 * what the layout left in place, so they come after it. On a press, handleMessage turns the
 * button's name into the stored command, sends it and closes the dialog.
 */
#include "games/nookery6/dialogs/DialogMedium.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/Scene.h"

namespace nookery6 {

namespace {

// The bonus win's message sits centred here.
constexpr float kBonusMessageX = 295.0f;
constexpr float kBonusMessageY = 285.0f;
constexpr float kTrophyMessageWidth = 460.0f;
constexpr float kPictureGap = 12.0f;
constexpr float kPictureOverlap = 9.0f;
constexpr float kTrophyImageScale = 0.35f;

} // namespace

Vantor::SmartPtr<DialogMedium> DialogMedium::create(const Vantor::UTF8String& header, const std::string& templateName,
                                                    Vantor::Scene*& owner)
{
    const std::shared_ptr<Vantor::SceneManager> scenes = Vantor::applicationSceneManager();
    owner = scenes ? scenes->currentScene() : nullptr;
    if (!owner) {
        Vantor::log("DialogMedium %s: no current scene", templateName.c_str());
        return {};
    }
    // The dialog is named after its header below, so one already there under the same header is
    // found here and replaced, not stacked.
    owner->removeDialog(owner->getDialog(header.str()));
    Vantor::SmartPtr<Vantor::Dialog> made = owner->createDialog(templateName);
    Vantor::SmartPtr<DialogMedium> dialog(dynamic_cast<DialogMedium*>(made.get()));
    if (!dialog) {
        Vantor::log("DialogMedium: the template \"%s\" %s", templateName.c_str(),
                    made ? "makes no DialogMedium" : "is missing");
        owner->removeDialog(made.get());
        return {};
    }
    dialog->setName(header.str());
    return dialog;
}

Vantor::SmartPtr<DialogMedium> DialogMedium::open(const Vantor::UTF8String& header, const Vantor::UTF8String& message,
                                                  bool singleButton, const std::string& centerCommand,
                                                  const std::string& leftCommand, const std::string& rightCommand,
                                                  const std::string& templateName)
{
    Vantor::Scene* owner = nullptr;
    Vantor::SmartPtr<DialogMedium> dialog = create(header, templateName, owner);
    if (dialog)
        dialog->layoutMessage(owner, header, message, singleButton, centerCommand, leftCommand, rightCommand);
    return dialog;
}

Vantor::SmartPtr<DialogMedium> DialogMedium::openTrophy(const Vantor::UTF8String& header,
                                                        const Vantor::UTF8String& trophyName,
                                                        const Vantor::UTF8String& trophyMessage,
                                                        const std::string& centerCommand,
                                                        const std::string& leftCommand, const std::string& rightCommand,
                                                        const std::string& templateName)
{
    Vantor::Scene* owner = nullptr;
    Vantor::SmartPtr<DialogMedium> dialog = create(header, templateName, owner);
    if (dialog)
        dialog->layoutTrophy(owner, header, trophyName, trophyMessage, centerCommand, leftCommand, rightCommand);
    return dialog;
}

// The scene is held weakly, so the dialog does not keep it alive; handleMessage has to lock it
// before use.
void DialogMedium::storeCommands(Vantor::Scene* owner, const std::string& center, const std::string& left,
                                 const std::string& right)
{
    m_ownerScene = owner;
    m_centerCommand = center;
    m_leftCommand = left;
    m_rightCommand = right;
}

void DialogMedium::fetchButtons()
{
    m_leftButton = requiredChildAs<Vantor::Button>("BUTTON_LEFT");
    m_rightButton = requiredChildAs<Vantor::Button>("BUTTON_RIGHT");
    m_centerButton = requiredChildAs<Vantor::Button>("BUTTON_CENTER");
}

// The reference is cleared along with the button, so that a later image setter finds null and logs
// it rather than changing a button on its way out.
void DialogMedium::dropButton(Vantor::SmartPtr<Vantor::Button>& button)
{
    if (button)
        button->setObsolete(true);
    button = nullptr;
}

void DialogMedium::layoutMessage(Vantor::Scene* owner, const Vantor::UTF8String& header,
                                 const Vantor::UTF8String& message, bool singleButton, const std::string& centerCommand,
                                 const std::string& leftCommand, const std::string& rightCommand)
{
    m_singleButton = singleButton;
    storeCommands(owner, centerCommand, leftCommand, rightCommand);
    m_header = requiredChildAs<Vantor::Label>("HEADER");
    m_message = requiredChildAs<Vantor::Label>("MESSAGE");
    // The bonus win is told apart by its header text alone; its message is centred on a fixed
    // point in place of the template's position.
    if (m_message && header.str() == Vantor::gameText("BONUS_WIN_HEADER")) {
        m_message->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        m_message->setPosition(kBonusMessageX, kBonusMessageY);
    }
    fetchButtons();
    if (singleButton) {
        dropButton(m_leftButton);
        dropButton(m_rightButton);
    } else {
        dropButton(m_centerButton);
    }
    // Empty texts leave what the template has written in the label.
    if (m_header && !header.empty())
        m_header->setText(header);
    if (m_message && !message.empty())
        m_message->setText(message);
}

// The trophy text goes into m_message, the member the plain layout uses, so placeBehindMessage and
// showPicture work the same for both. The left and right commands are stored although their
// buttons are dropped.
void DialogMedium::layoutTrophy(Vantor::Scene* owner, const Vantor::UTF8String& header,
                                const Vantor::UTF8String& trophyName, const Vantor::UTF8String& trophyMessage,
                                const std::string& centerCommand, const std::string& leftCommand,
                                const std::string& rightCommand)
{
    m_singleButton = true;
    storeCommands(owner, centerCommand, leftCommand, rightCommand);
    m_header = requiredChildAs<Vantor::Label>("HEADER");
    m_trophyName = requiredChildAs<Vantor::Label>("TROPHY_NAME");
    m_message = requiredChildAs<Vantor::Label>("TROPHY_MESSAGE");
    if (m_message)
        m_message->setMaxWidth(kTrophyMessageWidth);
    fetchButtons();
    dropButton(m_leftButton);
    dropButton(m_rightButton);
    if (m_header && !header.empty())
        m_header->setText(header);
    if (m_trophyName && !trophyName.empty())
        m_trophyName->setText(trophyName);
    if (m_message && !trophyMessage.empty())
        m_message->setText(trophyMessage);
}

void DialogMedium::setButtonImage(Vantor::Button* button, const char* name, const std::shared_ptr<Vantor::Image>& image)
{
    if (!button) {
        Vantor::log("DialogMedium %s: no %s in this layout; its image is not set", this->name().c_str(), name);
        return;
    }
    button->setImage(image);
    button->setVisible(true);
}

void DialogMedium::setLeftButtonImage(const std::shared_ptr<Vantor::Image>& image)
{
    setButtonImage(m_leftButton.get(), "BUTTON_LEFT", image);
}

void DialogMedium::setRightButtonImage(const std::shared_ptr<Vantor::Image>& image)
{
    setButtonImage(m_rightButton.get(), "BUTTON_RIGHT", image);
}

void DialogMedium::setCenterButtonImage(const std::shared_ptr<Vantor::Image>& image)
{
    setButtonImage(m_centerButton.get(), "BUTTON_CENTER", image);
}

// The sprite must already be held by a smart pointer, as showPicture and placeTrophyImage see to:
// without a message label a temporary one is made from its address, and as the last holder that
// could destroy the sprite.
void DialogMedium::placeBehindMessage(Vantor::Sprite& sprite)
{
    if (m_message)
        sprite.moveBehind(m_message.get());
    else
        addComponent(Vantor::SmartPtr<Vantor::GameNode>(&sprite), false);
}

// The picture takes the message's place and pushes it down. With the message at y 200 and a
// picture 100 high at scale 1, the picture's top is at 200 - 12 = 188 and its bottom at 288; the
// message moves to 200 - 9 + 100 = 291, 3 units below.
void DialogMedium::showPicture(int frame, const std::shared_ptr<Vantor::Image>& image)
{
    if (Vantor::GameNode* keepsakes = child("KEEPSAKES", true))
        keepsakes->setObsolete(true);
    const float x = m_message ? m_message->x() : 0.0f;
    const float y = m_message ? m_message->y() : 0.0f;
    m_picture = new Vantor::Sprite(x, y - kPictureGap, image);
    placeBehindMessage(*m_picture);
    // The frame is set before the height is read below, so the message is placed by the frame
    // shown.
    if (frame != 0)
        m_picture->setFrame(frame);
    m_picture->setAnchorPoint(Vantor::AnchorPoint::kTop);
    if (m_message)
        m_message->setY(y - kPictureOverlap + m_picture->height() * m_picture->scaleY());
}

void DialogMedium::placeTrophyImage(int location, const std::array<std::shared_ptr<Vantor::Image>, 3>& images)
{
    const std::shared_ptr<Vantor::BasicProperties>& basics =
        Vantor::gApplication ? Vantor::gApplication->basicProperties() : nullptr;
    // Location 2 reads "TROPHY_DLG_LOCATION_2_X" and "TROPHY_DLG_LOCATION_2_Y". The three images
    // share that one point as their top anchor; without properties it is 0, 0.
    const std::string key = "TROPHY_DLG_LOCATION_" + std::to_string(location);
    const float x = basics ? basics->floatEntry(key + "_X") : 0.0f;
    const float y = basics ? basics->floatEntry(key + "_Y") : 0.0f;
    for (std::size_t i = 0; i < images.size(); ++i) {
        m_trophyImages[i] = new Vantor::Sprite(x, y, images[i]);
        placeBehindMessage(*m_trophyImages[i]);
        m_trophyImages[i]->setAnchorPoint(Vantor::AnchorPoint::kTop);
        m_trophyImages[i]->setScale(kTrophyImageScale);
    }
}

void DialogMedium::handleMessage(const std::string& command, Vantor::GameNode*)
{
    // A command other than the three button names is ignored and leaves the dialog open.
    const std::string* sent = command == "BUTTON_CENTER" ? &m_centerCommand
        : command == "BUTTON_LEFT"                       ? &m_leftCommand
        : command == "BUTTON_RIGHT"                      ? &m_rightCommand
                                                         : nullptr;
    if (!sent)
        return;
    // Keeps the dialog alive through the call: the scene may remove it while handling the command,
    // for instance by opening another with the same header, and fadeOutAndClose still has to run
    // on it.
    Vantor::SmartPtr<DialogMedium> hold(this);
    // With the scene gone the command is logged and not sent, but the dialog still closes.
    if (Vantor::SmartPtr<Vantor::Scene> owner = m_ownerScene.lock())
        owner->handleMessage(*sent, this);
    else
        Vantor::log("DialogMedium %s: the scene that opened it is gone; \"%s\" not sent", name().c_str(),
                    sent->c_str());
    fadeOutAndClose();
}

} // namespace nookery6
