#pragma once
#include "games/larder/engine/FancyContainer.h"
#include "oldengine/lang/Class.h"
#include "oldengine/util/Hashtable.h"

namespace larder {

class Event;

// The container of every screen and dialog: a name table of its children,
// mouse routing to its buttons and nested dialogs (a press on an enabled
// button gives the button's name as the command), modal and draggable
// dialogs, and children's pixels released while hidden.
class DialogSprite : public FancyContainer {
public:
    // The record the data loader makes the class by.
    class DialogSpriteClass : public lang::ClassOf<DialogSprite> {
    public:
        DialogSpriteClass() : ClassOf("DialogSprite") {}
    };

    // Results of mousePressed and mouseReleased.
    enum { notTaken = 0, command = 1, closed = 2, used = 3 };
    // The screen a dragged dialog stays inside.
    static constexpr int32_t kScreenWidth = 800;
    static constexpr int32_t kScreenHeight = 600;

    DialogSprite() = default;
    ~DialogSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "DialogSprite"; }

    bool init(ImageArray& images, lang::IntArray& numbers) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    // The name table (a util::Hashtable, counted), or the data loader's.
    void setNameTable(lang::Object* table) override;
    bool removeSprite(lang::Object* sprite) override;

    virtual bool addNamedSprite(const lang::String* childName, lang::Object* sprite);
    virtual void setButtonsToggle(bool on);
    virtual bool isOpen() { return isVisible(); }
    virtual int32_t dialogAction(const lang::String& text);
    // Asked after this dialog produced a command: 0 keep it, 1 out holds
    // another, 2 the dialog closed, 3 swallow the input.
    virtual int32_t takeCommand(const lang::String&, lang::String&) { return 0; }
    virtual bool keyTyped(Event*) { return false; }
    // The event's position is in the parent's coordinates.
    virtual int32_t mousePressed(Event* event);
    virtual int32_t mouseReleased(Event* event);
    // True when the pointer is over an enabled button.
    virtual bool mouseMoved(Event* event);

    // The child filed under the name, or null; no reference is passed.
    Sprite* sprite(const lang::String& childName);

    lang::String commandString;
    lang::String pressedName;
    bool modal = false;
    bool draggable = false;

protected:
    util::Hashtable* nameTable = nullptr;
    bool imagesLoaded = true;
    bool dragging = false;
    int32_t dragAnchorX = 0;
    int32_t dragAnchorY = 0;

private:
    // A press or release passed to a nested dialog and its takeCommand.
    int32_t fromChildDialog(DialogSprite* child);
    Event* localEvent(Event* event) const;
};

} // namespace larder
