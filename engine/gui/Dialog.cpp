/*
 * Runs a dialog window: a sprite with components under a content node, an optional cover over the
 * view behind it and a background that a painter draws. Reading wires the components' callbacks to
 * dispatchCommand, which passes a command to the Lua handleCommand and then to handleMessage. show
 * and hide switch the open flag and the components' input before they call the Lua and C++ hooks,
 * and close asks the owner to take the dialog off the scene. The painted background is made in
 * draw, once the size is known. Press, move and release drive a small drag state that moves a
 * movable dialog.
 */
#include "engine/gui/Dialog.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/AbstractPainter.h"
#include "engine/gui/DialogLua.h"
#include "engine/media/Graphics.h"
#include "engine/media/Renderer.h"
#include "platform/system/FrameReport.h"

#include <cmath>

namespace Vantor {
namespace {

// A move of more than this distance squared from the press starts a drag.
constexpr float kDragThresholdSquared = 18.0f;

// Whole pixels of a side; a size no picture can have (negative, huge, not a
// number) gives -1, which the renderer refuses.
int wholePixels(float side) { return side >= 0.0f && side < 1.0e9f ? static_cast<int>(side) : -1; }

// The shared holder of a property node, when it has one.
template <class T>
std::shared_ptr<const T> sharedNode(const T* node)
{
    return node ? std::dynamic_pointer_cast<const T>(node->weak_from_this().lock()) : nullptr;
}

// Every command method in the subtree, the node itself first, depth first.
template <class Visit>
void forEachCommandMethod(GameNode* node, Visit visit)
{
    if (auto* method = dynamic_cast<iGuiMethod*>(node))
        visit(*method);
    // The sibling is read after the visit, so the visitor must not unlink or move nodes.
    for (GameNode* child = node->firstChild(); child; child = child->nextSibling())
        forEachCommandMethod(child, visit);
}

} // namespace

SmartPtr<RefCountable> Dialog::_Factory::createFromLua(const LuaVar& table)
{
    SmartPtr<Dialog> dialog(new Dialog(m_owner.lock()));
    dialog->readLua(table);
    return dialog;
}

SmartPtr<RefCountable> Dialog::_Factory::createFromProperty(const PropertyPtr& property)
{
    SmartPtr<Dialog> dialog(new Dialog(m_owner.lock()));
    dialog->readProperties(asPropertyNode(property));
    return dialog;
}

// Components go under a node of their own, which attachContent joins to the dialog on the first
// read. Their input is off at first; show turns it on.
Dialog::Dialog(const std::shared_ptr<iDialogOwner>& owner) : m_owner(owner), m_content(new GameNode())
{
    selfInputActive = true;
    childrenInputActive = false;
    modal = true;
    bindDialogLuaClass(*this);
}

Dialog::~Dialog() = default;

void Dialog::attachContent()
{
    if (!m_content->parent())
        m_content->becomeChildOf(this);
}

void Dialog::readProperties(const PropertyNode* node)
{
    Sprite::readProperties(node);
    if (!node)
        return;
    attachContent();
    // Kept past loading, because showBackgroundImage reads the section and background from it at
    // each show.
    m_description = sharedNode(node);
    // A node that brings components replaces the present ones; without the key they stay. readLua
    // adds to them instead.
    if (std::shared_ptr<PropertyVector> components = node->getVector("components")) {
        m_content->removeAllChildren();
        addComponents(true, *components);
    }
    if (const AbstractProperty* item = node->getPropertyPtr("movable"))
        m_movable = propertyToBoolean(item);
    if (const AbstractProperty* item = node->getPropertyPtr("autoenlarge"))
        setAutoEnlarge(propertyToBoolean(item));
    if (const AbstractProperty* item = node->getPropertyPtr("autocenter"))
        m_autoCenter = propertyToBoolean(item);
    if (const AbstractProperty* item = node->getPropertyPtr("software"))
        m_software = propertyToBoolean(item);
    // Comes last, because whether the painter's sizes are applied depends on the m_autoEnlarge
    // read above.
    readPainterProperties(*node);
}

void Dialog::readPainterProperties(const PropertyNode& node)
{
    PropertyPtr painterNode = node.getNode("painter");
    if (!painterNode && node.hasProperty("painterid")) {
        const std::shared_ptr<DataManager> data = gApplication ? gApplication->dataManager() : nullptr;
        const std::string id = node.getText("painterid");
        // A painter template may stand among the blueprints: the setups are
        // also handed to the factory's node kinds at load, which know no
        // painters and say so in a warning box.
        const PropertyNode* found = data ? data->findSetup(id) : nullptr;
        if (!found && data)
            found = data->blueprints().getNodePtr(id);
        painterNode = std::const_pointer_cast<PropertyNode>(sharedNode(found));
        if (!painterNode)
            log("Dialog %s: no painter template \"%s\"", name().c_str(), id.c_str());
    }
    if (!painterNode) {
        // The size read so far becomes the requested one, so a later setWidth or setHeight with
        // the same value returns early.
        m_requestedWidth = width();
        m_requestedHeight = height();
        return;
    }
    m_painter.reset();
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    setPainter(factory ? std::dynamic_pointer_cast<AbstractPainter>(factory->createShared(painterNode)) : nullptr);
    // minwidth and minheight count only with a painter node and automatic enlarging. They go
    // through the setters, so the new painter fits them.
    if (!m_autoEnlarge)
        return;
    // A missing size key leaves that side as it is.
    if (const AbstractProperty* item = node.getPropertyPtr("minwidth"))
        setWidth(propertyToFloat(item));
    if (const AbstractProperty* item = node.getPropertyPtr("minheight"))
        setHeight(propertyToFloat(item));
}

void Dialog::readLua(const LuaVar& table)
{
    Sprite::readLua(table);
    iInputListener::readLua(table);
    attachContent();
    const LuaVar components = table.field("components").get();
    if (components.isTable()) {
        const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
        for (const LuaVar& value : components.values())
            if (factory)
                addComponent(factory->createFromLua(value), true);
    }
    bool flag = false;
    if (table.readField("autocenter|autoCenter", flag))
        m_autoCenter = flag;
    if (table.readField("autoenlarge|autoEnlarge", flag))
        setAutoEnlarge(flag);
    table.readField("software", m_software);
    const LuaVar cover = table.getAltField("covercolor|coverColor");
    if (cover.isNumber() || cover.isTable()) {
        Color colour;
        colour.fromLua(cover);
        setCoverColor(colour);
    }
    // Kept in the dialog's table until showBackgroundImage loads it. A table without "background"
    // stores nil, which clears what an earlier read left.
    luaTable().field("__background").set(table.field("background").get());
    const LuaVar painter = table.field("painter").get();
    if (painter.toObject()) {
        setPainter(nullptr);
    } else if (painter.isTable()) {
        const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
        setPainter(factory ? std::dynamic_pointer_cast<AbstractPainter>(factory->createSharedFromLua(painter))
                           : nullptr);
    }
}

void Dialog::writeLua(LuaVar& table) const
{
    Sprite::writeLua(table);
    iInputListener::writeLua(table);
    if (m_autoCenter)
        table.getField("autoCenter").set(true);
    if (!m_autoEnlarge)
        table.getField("autoEnlarge").set(false);
    if (!m_software)
        table.getField("software").set(false);
    if (m_coverColor.alpha() != 0.0f || m_coverColor.red() != 0.0f || m_coverColor.green() != 0.0f
        || m_coverColor.blue() != 0.0f) {
        LuaVar colour(table.state());
        colour.createTable();
        m_coverColor.toLua(colour);
        table.getField("coverColor").set(colour);
    }
}

void Dialog::reset()
{
    Sprite::reset();
    selfInputActive = true;
    childrenInputActive = true;
    modal = false;
    m_movable = false;
    m_dragPhase = kIdle;
    m_lastPoint = {0.0f, 0.0f};
    m_pressPoint = {0.0f, 0.0f};
    setCoverColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    // An ordinary size is not negative, so the first setWidth or setHeight after a reset gets past
    // the early return.
    m_requestedWidth = -1.0f;
    m_requestedHeight = -1.0f;
    m_autoEnlarge = true;
    m_autoCenter = false;
    m_software = true;
    m_painter.reset();
}

void Dialog::setCoverColor(const Color& colour)
{
    m_coverColor = colour;
    markFrameDirty();
}

void Dialog::setPainter(const std::shared_ptr<AbstractPainter>& painter)
{
    if (painter == m_painter)
        return;
    m_painter = painter;
    // A picture of the right size may already exist, and createBackground would leave it as it is
    // if the new painter were not dirty.
    if (m_painter)
        m_painter->setDirty(true);
}

void Dialog::setAutoEnlarge(bool on)
{
    if (on == m_autoEnlarge)
        return;
    m_autoEnlarge = on;
    setSize(width(), height());
}

void Dialog::setWidth(float width)
{
    // Compared with the width last asked for, not the one in force. If 200 was asked and the
    // painter made it 208, asking for 200 again changes nothing, while 208 is a new request and is
    // fitted in turn.
    if (width == m_requestedWidth)
        return;
    m_requestedWidth = width;
    if (m_autoEnlarge && m_painter)
        setSize(m_painter->fitWidth(width), height());
    else
        setSize(width, height());
}

void Dialog::setHeight(float height)
{
    if (height == m_requestedHeight)
        return;
    m_requestedHeight = height;
    if (m_autoEnlarge && m_painter)
        setSize(width(), m_painter->fitHeight(height));
    else
        setSize(width(), height);
}

void Dialog::callLuaHook(const char* name)
{
    LuaTableRef hook = luaTable().field(name);
    if (hook.isFunction())
        hook.callMethod();
}

void Dialog::showBackgroundImage()
{
    const std::shared_ptr<ResourceManager> manager = gApplication ? gApplication->resourceManager() : nullptr;
    if (!manager)
        return;
    const LuaVar background = luaTable().field("__background").get();
    if (background.isString())
        setImage(manager->getImage(background.toStdString()));
    // Runs second, so a background named by the property node wins over the Lua one. Both keys are
    // needed to find the picture.
    if (m_description && m_description->hasProperty("background") && m_description->hasProperty("section"))
        setImage(manager->getImage(m_description->getText("section"), m_description->getText("background")));
}

void Dialog::show()
{
    // Comes before centring, as setImage can change the sprite's size.
    showBackgroundImage();
    if (m_autoCenter)
        centerOnScreen();
    // Both flags are set before the hook runs, so a script that calls hide from onShow is not
    // overruled here.
    childrenInputActive = true;
    m_open = true;
    callLuaHook("onShow");
    onShow();
}

void Dialog::hide()
{
    childrenInputActive = false;
    m_open = false;
    callLuaHook("onHide");
    onHide();
}

void Dialog::centerOnScreen()
{
    const std::shared_ptr<GameWindow> window = gApplication ? gApplication->gameWindow() : nullptr;
    if (!window)
        return;
    // The floor keeps the corner on whole pixels: a window 1024 wide and a dialog of 301 give
    // 361.5, so x is 361. A dialog wider than the window gets a negative x, with the overhang
    // shared by both sides.
    setPosition(std::floor((static_cast<float>(window->width) - width()) * 0.5f),
                std::floor((static_cast<float>(window->height) - height()) * 0.5f));
}

void Dialog::createBackground()
{
    if (!m_painter)
        return;
    std::shared_ptr<ImageFrame> frame = image() ? image()->frame(0) : nullptr;
    // A picture with no usable frame is left alone. Past this line an image implies a frame, so
    // the size test below need not check for null.
    if (image() && (!frame || frame->width() == 0 || frame->height() == 0))
        return;
    if (!image() || static_cast<float>(frame->width()) != width() || static_cast<float>(frame->height()) != height()) {
        const std::shared_ptr<Renderer> renderer = gApplication ? gApplication->renderer() : nullptr;
        if (!renderer)
            return;
        // The sprite takes the picture's whole-pixel size, so a fractional
        // size does not ask for a new picture at every draw.
        const int w = wholePixels(width()), h = wholePixels(height());
        setImage(m_software ? renderer->createImage("Dialog background", w, h, false)
                            : renderer->createRenderImage("Dialog background", w, h, false));
        // The new picture does not hold the painting yet, so one is due whatever the painter's
        // state was.
        m_painter->setDirty(true);
        frame = image() ? image()->frame(0) : nullptr;
    }
    // A painting that failed stays due: the next frame draws to try again.
    if (m_painter->isDirty() && frame && !m_painter->paint(*frame))
        markNextFrameDirty();
}

void Dialog::draw(Graphics& graphics)
{
    createBackground();
    if (m_coverColor.alpha() > 0.0f) {
        graphics.reset();
        Color cover = m_coverColor;
        // The cover fades with the dialog: a cover alpha of 0.5 and a dialog alpha of 0.5 draw it
        // at 0.25. The change is made to a copy, so m_coverColor keeps its 0.5.
        cover.setAlpha(m_coverColor.alpha() * color().alpha());
        graphics.setColor(cover);
        // The identity matrix makes the rectangle fill the view wherever the dialog stands; it is
        // popped before the sprite draws.
        graphics.pushMatrix(Matrix3x3());
        const RectF view = graphics.viewRect();
        graphics.drawRect({0.0f, 0.0f, view.w, view.h});
        graphics.popMatrix();
    }
    Sprite::draw(graphics);
}

void Dialog::reportDrawn(platform::FrameReport& report, const Graphics& graphics) const
{
    if (m_coverColor.alpha() * color().alpha() > 0.0f) {
        const RectF view = graphics.viewRect();
        report.addUi(name() + " cover", {0.0f, 0.0f, view.w, view.h});
    }
    reportAsWidget(report);
}

void Dialog::addComponent(const SmartPtr<GameNode>& node, bool connect)
{
    if (!node)
        return;
    node->becomeChildOf(m_content.get());
    if (!connect)
        return;
    forEachCommandMethod(node.get(), [this](iGuiMethod& method) {
        // A method that has its own callback keeps it. The others in the whole subtree, not just
        // the node added, report to this dialog.
        if (method.callback)
            return;
        method.setTarget(this);
        method.callback = &Dialog::dispatchCommand;
    });
}

void Dialog::addComponents(bool connect, const PropertyVector& components)
{
    const std::shared_ptr<ObjectFactory> factory = applicationObjectFactory();
    if (!factory)
        return;
    for (const PropertyPtr& element : components.elements())
        addComponent(factory->create(element), connect);
}

void Dialog::connect(const std::string& childName, ToStringable* target, iGuiMethod::Callback callback)
{
    // Replaces a callback that addComponent set. An unknown name, or a child that is no command
    // method, is passed over silently.
    if (auto* method = dynamic_cast<iGuiMethod*>(child(childName, true))) {
        method->setTarget(target);
        method->callback = callback;
    }
}

void Dialog::setChildCallback(const std::string& childName, iGuiMethod::Callback callback)
{
    // The target stays as it is, so where addComponent set it the new callback still receives this
    // dialog.
    if (auto* method = dynamic_cast<iGuiMethod*>(child(childName, true)))
        method->callback = callback;
}

void Dialog::dispatchCommand(ToStringable* target, ToStringable* sender)
{
    auto* dialog = dynamic_cast<Dialog*>(target);
    if (!dialog)
        return;
    // Held for the handlers: a script may close the dialog.
    SmartPtr<Dialog> hold(dialog);
    auto* node = dynamic_cast<GameNode*>(sender);
    auto* sprite = dynamic_cast<Sprite*>(sender);
    std::string command;
    // A sprite's own command text goes first; a node without one is known by its name.
    if (sprite && !sprite->command().empty())
        command = sprite->command();
    else if (node)
        command = node->name();
    LuaTableRef handler = dialog->luaTable().field("handleCommand");
    if (handler.isFunction()) {
        if (node)
            handler.call(dialog->luaTable(), command, node->luaTable());
        else
            handler.call(dialog->luaTable(), command);
    }
    // Runs after the Lua handler as well as without one, so a script does not take the command
    // away from C++.
    dialog->handleMessage(command, node);
}

void Dialog::closeCommand(ToStringable* target, ToStringable*)
{
    if (auto* dialog = dynamic_cast<Dialog*>(target))
        dialog->close();
}

void Dialog::close()
{
    // Leaving the scene may drop the last reference while this method still runs.
    SmartPtr<Dialog> hold(this);
    const std::shared_ptr<iDialogOwner> owner = getOwner();
    if (owner && owner->removeFromCurrentScene(*this))
        return;
    // Without a scene to take it off, the dialog still closes.
    log("Dialog %s: closed without a current scene", name().c_str());
    hide();
    setObsolete(true);
}

bool Dialog::onLeftDown(const MouseMessageData& at)
{
    if (!isInside(at))
        return false;
    if (!m_movable)
        return true;
    m_dragPhase = kPressed;
    m_lastPoint = at;
    m_pressPoint = at;
    return true;
}

bool Dialog::onMouseMove(const MouseMessageData& at)
{
    if (m_dragPhase == kPressed) {
        const float dx = at.x - m_pressPoint.x, dy = at.y - m_pressPoint.y;
        // Squares are compared, which saves a root: a move of (3, 3) gives 18 and is still a
        // click, while (4, 2) gives 20 and starts the drag.
        if (dx * dx + dy * dy > kDragThresholdSquared) {
            // Components get no input while the dialog follows the pointer; onLeftUp turns it on
            // again.
            childrenInputActive = false;
            m_dragPhase = kDragging;
        }
    }
    // Not an else: the move that starts the drag also shifts the dialog. m_lastPoint is still the
    // press point then, so a press at x 100 and a move to 105 shift it by the full 5.
    if (m_dragPhase == kDragging) {
        setPosition(x() + (at.x - m_lastPoint.x), y() + (at.y - m_lastPoint.y));
        m_lastPoint = at;
    }
    return false;
}

bool Dialog::onLeftUp(const MouseMessageData& at)
{
    if (m_dragPhase == kPressed) {
        m_dragPhase = kIdle;
        return isInside(at);
    }
    if (m_dragPhase == kDragging) {
        childrenInputActive = true;
        m_dragPhase = kIdle;
        // The end of a drag is consumed wherever the pointer is, while a release without a drag
        // counts only inside the dialog.
        return true;
    }
    return false;
}

void Dialog::resetInputState() { m_dragPhase = kIdle; }

} // namespace Vantor
