#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scenes/Scene.h"
#include "games/nookery5/dialogs/DialogNookery5.h"

#include <memory>
#include <string>

namespace nookery5 {

// The game's message box: a header, a message and either one centre button
// or a left and a right one; each button sends its command to the scene
// that opened the dialog (an empty command is sent too: the scenes ignore
// it, so such a button only cancels) and closes the dialog. A picture may
// be placed under the message. The template provides "HEADER", "MESSAGE",
// the three buttons and their "BUTTONHOLDER_" frames, and may provide
// "KEEPSAKES".
class DialogMedium : public DialogNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<DialogMedium> {};

    // The message on the current scene (the scene being entered during a
    // transition), laid out but neither in the tree nor shown. A dialog of
    // the same header is removed first; with an empty header the dialog of
    // the template's name is laid out again, unless it lacks a button this
    // layout needs (an earlier layout removed it): then a fresh one replaces
    // it. Empty texts keep the template's. Null (logged) without a scene or
    // a DialogMedium from the template.
    static Vantor::SmartPtr<DialogMedium> open(const std::string& templateName, const Vantor::UTF8String& headerText,
                                               const Vantor::UTF8String& messageText, bool centerOnly,
                                               const std::string& centerCommand, const std::string& leftCommand,
                                               const std::string& rightCommand);
    // Places a picture under the message, scaled down to fit 300 x 100 (never
    // enlarged, never below 0.1), and moves the message up to make room.
    static void showKeepsakes(DialogMedium& dialog, const std::shared_ptr<Vantor::Image>& image, int frame);

    void handleMessage(const std::string& name, Vantor::GameNode* sender) override;

    bool centerOnly() const { return m_centerOnly; }
    Vantor::Label* headerLabel() const { return m_headerLabel.get(); }
    Vantor::Label* messageLabel() const { return m_messageLabel.get(); }
    Vantor::Button* centerButton() const { return m_centerButton.get(); }
    Vantor::Button* leftButton() const { return m_leftButton.get(); }
    Vantor::Button* rightButton() const { return m_rightButton.get(); }
    Vantor::Sprite* picture() const { return m_picture.get(); }

    // The layout rules of showKeepsakes, in game units.
    static float messageTop(float messageHeight);
    static float pictureY(float messageTop);
    static float pictureScale(float width, float height);

private:
    // Whether the children that this layout needs are all there.
    bool canLayOut(bool centerOnly) const;
    void layOut(Vantor::Scene& scene, const Vantor::UTF8String& headerText, const Vantor::UTF8String& messageText,
                bool centerOnly, const std::string& centerCommand, const std::string& leftCommand,
                const std::string& rightCommand);
    void sendAndClose(const std::string& command);

    bool m_centerOnly = true;
    Vantor::SmartPtr<Vantor::Label> m_headerLabel;
    Vantor::SmartPtr<Vantor::Label> m_messageLabel;
    Vantor::SmartPtr<Vantor::Button> m_centerButton;
    Vantor::SmartPtr<Vantor::Button> m_leftButton;
    Vantor::SmartPtr<Vantor::Button> m_rightButton;
    std::string m_centerCommand;
    std::string m_leftCommand;
    std::string m_rightCommand;
    Vantor::WeakPtr<Vantor::Scene> m_scene;
    Vantor::SmartPtr<Vantor::Sprite> m_picture;
};

} // namespace nookery5
