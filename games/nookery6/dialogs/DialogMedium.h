#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/Sprite.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

#include <array>
#include <memory>
#include <string>

namespace Vantor {
class Image;
class Scene;
} // namespace Vantor

namespace nookery6 {

// The game's message dialog: a header, a message and either one centre
// button or a left and a right one, each sending its command text to the
// scene that was current when the dialog was opened, then closing the
// dialog. It also has a trophy layout, and can show a picture above the
// message. The dialog is named after its header, so opening a message with
// the header of one already open replaces that one. Shown without a fade
// unless its opener fades it in.
class DialogMedium : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMedium> {};

    // Made from the template on the current scene and laid out; neither
    // added to the scene's tree nor shown. Null (logged) without a current
    // scene, or when the template makes no DialogMedium.
    static Vantor::SmartPtr<DialogMedium> open(const Vantor::UTF8String& header, const Vantor::UTF8String& message,
                                               bool singleButton, const std::string& centerCommand,
                                               const std::string& leftCommand, const std::string& rightCommand,
                                               const std::string& templateName);
    static Vantor::SmartPtr<DialogMedium> openTrophy(const Vantor::UTF8String& header,
                                                     const Vantor::UTF8String& trophyName,
                                                     const Vantor::UTF8String& trophyMessage,
                                                     const std::string& centerCommand, const std::string& leftCommand,
                                                     const std::string& rightCommand, const std::string& templateName);

    // Message layout: the texts (an empty one keeps the template's) and the
    // buttons of the layout; the others are removed. The bonus win's header
    // centres its message at (295, 285).
    void layoutMessage(Vantor::Scene* owner, const Vantor::UTF8String& header, const Vantor::UTF8String& message,
                       bool singleButton, const std::string& centerCommand, const std::string& leftCommand,
                       const std::string& rightCommand);
    // Trophy layout: header, trophy name and message (at most 460 wide),
    // the centre button only.
    void layoutTrophy(Vantor::Scene* owner, const Vantor::UTF8String& header, const Vantor::UTF8String& trophyName,
                      const Vantor::UTF8String& trophyMessage, const std::string& centerCommand,
                      const std::string& leftCommand, const std::string& rightCommand);

    // Gives the button the image and shows it; a button that the layout
    // removed is logged and left alone.
    void setLeftButtonImage(const std::shared_ptr<Vantor::Image>& image);
    void setRightButtonImage(const std::shared_ptr<Vantor::Image>& image);
    void setCenterButtonImage(const std::shared_ptr<Vantor::Image>& image);
    // A picture (the frame of the image) centred above the message, which
    // moves down below it; "KEEPSAKES" goes.
    void showPicture(int frame, const std::shared_ptr<Vantor::Image>& image);
    // Three pictures at the trophy place of the location number, a third
    // of their size, behind the message.
    void placeTrophyImage(int location, const std::array<std::shared_ptr<Vantor::Image>, 3>& images);

    // "BUTTON_CENTER", "BUTTON_LEFT", "BUTTON_RIGHT": the button's command
    // goes to the owner scene (also an empty one), then the dialog closes.
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    bool singleButton() const { return m_singleButton; }
    Vantor::Label* header() const { return m_header.get(); }
    Vantor::Label* message() const { return m_message.get(); }
    Vantor::Button* centerButton() const { return m_centerButton.get(); }
    Vantor::Button* leftButton() const { return m_leftButton.get(); }
    Vantor::Button* rightButton() const { return m_rightButton.get(); }
    Vantor::Sprite* picture() const { return m_picture.get(); }

private:
    static Vantor::SmartPtr<DialogMedium> create(const Vantor::UTF8String& header, const std::string& templateName,
                                                 Vantor::Scene*& owner);
    void storeCommands(Vantor::Scene* owner, const std::string& center, const std::string& left,
                       const std::string& right);
    void fetchButtons();
    void dropButton(Vantor::SmartPtr<Vantor::Button>& button);
    void setButtonImage(Vantor::Button* button, const char* name, const std::shared_ptr<Vantor::Image>& image);
    // Puts the sprite just before the message in its parent's children.
    void placeBehindMessage(Vantor::Sprite& sprite);

    bool m_singleButton = true;
    Vantor::SmartPtr<Vantor::Label> m_header;
    Vantor::SmartPtr<Vantor::Label> m_trophyName;
    Vantor::SmartPtr<Vantor::Label> m_message;
    Vantor::SmartPtr<Vantor::Button> m_centerButton;
    Vantor::SmartPtr<Vantor::Button> m_leftButton;
    Vantor::SmartPtr<Vantor::Button> m_rightButton;
    std::string m_centerCommand;
    std::string m_leftCommand;
    std::string m_rightCommand;
    // The scene that opened the dialog; it may go first.
    Vantor::WeakPtr<Vantor::Scene> m_ownerScene;
    Vantor::SmartPtr<Vantor::Sprite> m_picture;
    std::array<Vantor::SmartPtr<Vantor::Sprite>, 3> m_trophyImages;
};

} // namespace nookery6
