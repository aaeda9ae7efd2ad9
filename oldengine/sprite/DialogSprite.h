#pragma once
#include "oldengine/lang/String.h"
#include "oldengine/sprite/FancyContainer.h"

namespace util {
class Hashtable;
}
namespace window {
class Event;
}

namespace sprite {

class DataLoader;

// A container that knows its children by name and routes pointer and key
// input to child buttons and nested dialogs; every screen and dialog of the
// older games derives from it. A dialog holds its children's pixels only
// while it is shown: the first update while hidden frees them and the first
// update while shown loads them again.
//
// The input operations answer 0 when they did not take the input (the
// search goes on beneath the dialog), 1 when a command waits in command,
// 2 when the dialog closed itself (from subclasses) and 3 when they took it
// without a command. Points reach children in the dialog's own space.
//
// Manifest numbers: x, y, width, height; then optionally modal (1),
// visible (1; else hidden) and draggable (not 0).
class DialogSprite : public FancyContainer {
public:
    class DialogSpriteClass : public lang::ClassOf<DialogSprite> {
    public:
        DialogSpriteClass() : ClassOf("DialogSprite") {}
    };

    explicit DialogSprite(bool isModal = false);
    ~DialogSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "DialogSprite"; }
    // Its Lua class, which the constructor gives the sprite's table.
    static const LuaClassBinding luaClass;
    bool init(window::ImageArray* images, lang::IntArray* numbers) override;
    bool wantsMouse() override { return true; }
    void reportDrawn(platform::FrameReport& report, window::Graphics& g) override { reportAsWidget(report, g); }
    // Frees the children's pixels while hidden and loads them once shown.
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    void reloadImages() override;
    void unloadImages() override;
    // Also drops the child's entry in the name table.
    bool removeSprite(SpriteBase* sprite) override;

    // Adds the sprite (or takes an existing child out and back: it is then
    // hidden) under the name, on top, directly above or directly below the
    // reference child. An empty name enters nothing in the table; a later
    // child of the same name takes the name over.
    virtual void addNamedSpriteAbove(const lang::String& childName, SpriteBase* sprite, SpriteBase* reference);
    virtual void addNamedSprite(const lang::String& childName, SpriteBase* sprite);
    // Puts the sprite directly below the reference child, or at the bottom.
    virtual void insertSpriteBelow(SpriteBase* sprite, SpriteBase* reference);
    virtual void addNamedSpriteBelow(const lang::String& childName, SpriteBase* sprite, SpriteBase* reference);
    // Fire-on-release for every button child, in child dialogs too.
    virtual void setButtonsToggle(bool flag);
    virtual bool isOpen() { return visible; }
    // Offers the command to the child dialogs from the top down, visible or
    // not: the first answer 1-3 stands, else 0. Subclasses call it first,
    // then handle their own commands.
    virtual int32_t dialogAction(const lang::String& pending);
    // The form the canvas calls for a press (count: its click count) or a
    // key (1).
    virtual int32_t takeCommandForInput(const lang::String& pending, lang::String& out, int32_t count);
    // After a child or the dialog itself reported a command: 0 the command
    // stands, 1 out replaces it, 2 the dialog closed, 3 consumed. Asks the
    // visible child dialogs from the top down.
    virtual int32_t takeCommand(const lang::String& pending, lang::String& out);
    virtual int32_t keyTyped(window::Event* event);
    virtual int32_t mousePressed(window::Event* event);
    virtual int32_t mouseReleased(window::Event* event);
    // Whether the pointer is over something that reacts; drags a
    // draggable dialog, kept inside the 800 x 600 playfield.
    virtual bool mouseMoved(window::Event* event);
    virtual void reloadVisibleImages();

    // The child of that name, or null (no reference passed).
    SpriteBase* sprite(const lang::String& childName);
    // The child at the index with a reference for the caller, or null.
    SpriteBase* childAt(int32_t index);
    // Takes a reference on a name table (the data loader's) as the
    // dialog's; a hidden dialog frees its children's pixels.
    void setNameTable(util::Hashtable* table);
    // The hook the data loader calls once the dialog's sub-manifest is
    // loaded: takes the loader's name table; the loader's data numbers are
    // the dialog's own. Game dialogs find their children here.
    virtual void setNameTable(DataLoader* loader);

    // The command the dialog reports upwards; empty when none.
    lang::String command;
    // The child that took the last press and waits for its release.
    lang::String armedName;
    util::Hashtable* nameTable = nullptr;
    bool imagesLoaded = true;
    bool modal;
    bool draggable = false;
    bool dragging = false;
    int32_t lastX = 0;
    int32_t lastY = 0;

private:
    void nameChild(const lang::String& childName, SpriteBase* sprite);
    void addNamed(const lang::String& childName, SpriteBase* sprite, Place place, SpriteBase* reference);
    // The screen point in the dialog's own space.
    void toLocal(int32_t& px, int32_t& py);
    // Takes up the command a child dialog reported and lets the child's
    // takeCommand decide the answer; otherwise for an answer outside 0-3.
    int32_t takeChildCommand(DialogSprite* child, int32_t otherwise);
    // Drags the dialog by the pointer's move since the last one.
    void dragTo(int32_t px, int32_t py);
};

} // namespace sprite
