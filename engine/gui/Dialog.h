#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/gui/iDialogOwner.h"
#include "engine/media/Color.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/iGuiMethod.h"

#include <memory>

namespace Vantor {

class AbstractPainter;
class PropertyVector;

// The container of the GUI and the base of every scene: a sprite that owns
// named components below a content node, routes their commands to its Lua
// "handleCommand" and its native handleMessage, may darken everything
// beneath it with a cover colour, may paint its background through a
// painter, centre itself in the game window and be dragged with the mouse.
// A new dialog is modal and its components take no input until it is
// shown. Main thread only.
class Dialog : public Sprite, public iInputListener {
public:
    // Dialogs made by name belong to the scene manager the factory holds.
    class _Factory : public Factory {
    public:
        explicit _Factory(std::weak_ptr<iDialogOwner> owner) : m_owner(std::move(owner)) {}
        SmartPtr<RefCountable> createFromLua(const LuaVar& table) override;
        SmartPtr<RefCountable> createFromProperty(const PropertyPtr& property) override;

    private:
        std::weak_ptr<iDialogOwner> m_owner;
    };

    explicit Dialog(const std::shared_ptr<iDialogOwner>& owner = nullptr);
    ~Dialog() override;

    // The sprite's keys, then "components", "movable", "autoenlarge",
    // "autocenter", "software" and the painter ("painter" or "painterid",
    // with "minwidth" and "minheight"). The node is kept for show.
    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void reset() override;
    void writeLua(LuaVar& table) const override;
    // Background, cover, then the sprite's picture.
    void draw(Graphics& graphics) override;
    // The cover, when drawn, as a panel over the whole view (what lies
    // under a modal dialog is not for reading), then the dialog's panel.
    void reportDrawn(platform::FrameReport& report, const Graphics& graphics) const override;
    bool isDialog() const override { return true; }
    bool isInputListener() const override { return true; }
    // Widened to what the painter's pieces allow while autoEnlarge is on.
    void setWidth(float width) override;
    void setHeight(float height) override;

    bool onMouseMove(const MouseMessageData& at) override;
    bool onLeftDown(const MouseMessageData& at) override;
    bool onLeftUp(const MouseMessageData& at) override;
    void resetInputState() override;

    // Background image, centring, components' input on, Lua "onShow", then
    // onShow. Neither visibility nor the tree change.
    virtual void show();
    // Components' input off, Lua "onHide", then onHide.
    virtual void hide();
    // Makes and paints the background image when the painter needs it.
    virtual void createBackground();
    // Links the node below the content node; with connect, every unbound
    // command method in its subtree reports to this dialog.
    virtual void addComponent(const SmartPtr<GameNode>& node, bool connect);
    // Binds the named child's command method (searched in the whole
    // subtree); nothing when it is missing or has none.
    virtual void connect(const std::string& childName, ToStringable* target, iGuiMethod::Callback callback);
    virtual void setChildCallback(const std::string& childName, iGuiMethod::Callback callback);
    virtual void onShow() {}
    virtual void onHide() {}

    // Each element made through the object factory, then addComponent.
    void addComponents(bool connect, const PropertyVector& components);
    // Takes the dialog off the current scene.
    void close();
    void centerOnScreen();

    // The callback that addComponent binds: the sender's command (its
    // "command" text, else its name) goes to the dialog's Lua
    // "handleCommand" and then to handleMessage.
    static void dispatchCommand(ToStringable* target, ToStringable* sender);
    // A ready-made callback that closes its target dialog.
    static void closeCommand(ToStringable* target, ToStringable* argument);

    std::shared_ptr<iDialogOwner> getOwner() const { return m_owner.lock(); }
    void setOwner(std::weak_ptr<iDialogOwner> owner) { m_owner = std::move(owner); }
    GameNode* content() const { return m_content.get(); }
    const std::shared_ptr<AbstractPainter>& painter() const { return m_painter; }
    // A new painter repaints at the next draw; the size stays.
    void setPainter(const std::shared_ptr<AbstractPainter>& painter);
    bool autoEnlarge() const { return m_autoEnlarge; }
    void setAutoEnlarge(bool on);
    bool autoCenter() const { return m_autoCenter; }
    void setAutoCenter(bool on) { m_autoCenter = on; }
    bool movable() const { return m_movable; }
    void setMovable(bool on) { m_movable = on; }
    bool software() const { return m_software; }
    void setSoftware(bool on) { m_software = on; }
    const Color& coverColor() const { return m_coverColor; }
    void setCoverColor(const Color& colour);
    float requestedWidth() const { return m_requestedWidth; }
    float requestedHeight() const { return m_requestedHeight; }
    int dragPhase() const { return m_dragPhase; }
    // Set from show until hide.
    bool isOpen() const { return m_open; }
    const std::shared_ptr<const PropertyNode>& description() const { return m_description; }

protected:
    // Links the content node to the dialog when it has no parent yet.
    void attachContent();

private:
    enum DragPhase : int { kIdle = 0, kPressed = 1, kDragging = 2 };

    void callLuaHook(const char* name);
    void showBackgroundImage();
    void readPainterProperties(const PropertyNode& node);

    std::weak_ptr<iDialogOwner> m_owner;
    int m_dragPhase = kIdle;
    Point_t<float> m_lastPoint{0.0f, 0.0f};
    Point_t<float> m_pressPoint{0.0f, 0.0f};
    Color m_coverColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_requestedWidth = -1.0f;
    float m_requestedHeight = -1.0f;
    bool m_autoEnlarge = true;
    bool m_autoCenter = false;
    bool m_movable = false;
    bool m_software = true;
    bool m_open = false;
    std::shared_ptr<AbstractPainter> m_painter;
    std::shared_ptr<const PropertyNode> m_description;
    SmartPtr<GameNode> m_content;
};

} // namespace Vantor
