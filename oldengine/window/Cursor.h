#pragma once
#include "oldengine/lang/Object.h"

#include <memory>

namespace platform {
class Cursor;
}

namespace window {

// A pointer picture shown over a component. The eight process-wide cursors
// are made by initCursors once the display is open; a cursor without a
// picture hides the pointer while it is shown.
class Cursor : public lang::Object {
public:
    explicit Cursor(std::unique_ptr<platform::Cursor> picture);
    ~Cursor() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Cursor"; }

    // Shows this pointer over every window of the program.
    void show() const;
    // Shows the cursor, when there is one, wherever the pointer is: the
    // system keeps it as the windows' pointer, so one set while the pointer
    // is elsewhere is the one it shows on coming back.
    static void showIfAny(const Cursor* cursor);
    bool hidesPointer() const { return !m_picture; }

    // Makes the eight cursors (once); releaseCursors drops them again.
    static void initCursors();
    static void releaseCursors();

    static Cursor* handCursor;
    static Cursor* cursor105;
    static Cursor* openHandCursor;
    static Cursor* cursor107;
    static Cursor* crossCursor;
    static Cursor* waitCursor;
    static Cursor* textCursor;
    static Cursor* arrowCursor;

private:
    std::unique_ptr<platform::Cursor> m_picture;
};

} // namespace window
