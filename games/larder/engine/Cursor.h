#pragma once
#include "oldengine/lang/Object.h"

#include <memory>

namespace platform {
class Cursor;
}

namespace larder {

// A pointer picture. The eight process-wide cursors are made by
// initCursors once the display is open; the program's cursors 105, 106 and
// 107 have no picture here and hide the pointer while shown.
class Cursor : public lang::Object {
public:
    explicit Cursor(std::unique_ptr<platform::Cursor> picture);
    ~Cursor() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Cursor"; }

    // Shows this pointer over the program's windows.
    void show() const;

    static void initCursors();
    static void releaseCursors();

    static Cursor* cursor107;
    static Cursor* cursor105;
    static Cursor* handCursor;
    static Cursor* openHandCursor;
    static Cursor* crossCursor;
    static Cursor* waitCursor;
    static Cursor* textCursor;
    static Cursor* arrowCursor;

private:
    std::unique_ptr<platform::Cursor> m_picture;
};

} // namespace larder
