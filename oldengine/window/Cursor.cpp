/*
 * Keeps the program's shared pointers in static slots and shows one by handing its picture to the
 * platform layer. The slots start out null, so initCursors has to run before they are used;
 * releaseCursors gives up the references.
 */
#include "oldengine/window/Cursor.h"

#include "platform/window/Cursor.h"

namespace window {

Cursor* Cursor::handCursor = nullptr;
Cursor* Cursor::cursor105 = nullptr;
Cursor* Cursor::openHandCursor = nullptr;
Cursor* Cursor::cursor107 = nullptr;
Cursor* Cursor::crossCursor = nullptr;
Cursor* Cursor::waitCursor = nullptr;
Cursor* Cursor::textCursor = nullptr;
Cursor* Cursor::arrowCursor = nullptr;

Cursor::Cursor(std::unique_ptr<platform::Cursor> picture) : m_picture(std::move(picture)) {}

Cursor::~Cursor() = default;

bool Cursor::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Cursor") || lang::Object::isInstanceOf(className);
}

void Cursor::show() const { platform::showCursor(m_picture.get()); }

void Cursor::showIfAny(const Cursor* cursor)
{
    if (cursor)
        cursor->show();
}

void Cursor::initCursors()
{
    // arrowCursor is assigned last, so finding it set means the other seven slots are filled too.
    if (arrowCursor)
        return;
    // The program ships only the hand among its own pointers (104); the
    // system's hand stands in for it. 105 to 107 have no picture.
    handCursor = new Cursor(platform::Cursor::system(platform::SystemCursor::Hand));
    // Still a real object: showing it passes a null picture and hides the pointer, whereas a null
    // Cursor given to showIfAny changes nothing.
    cursor105 = new Cursor(nullptr);
    openHandCursor = new Cursor(nullptr);
    cursor107 = new Cursor(nullptr);
    crossCursor = new Cursor(platform::Cursor::system(platform::SystemCursor::Crosshair));
    waitCursor = new Cursor(platform::Cursor::system(platform::SystemCursor::Wait));
    textCursor = new Cursor(platform::Cursor::system(platform::SystemCursor::IBeam));
    arrowCursor = new Cursor(platform::Cursor::system(platform::SystemCursor::Arrow));
}

void Cursor::releaseCursors()
{
    for (Cursor** slot :
         {&handCursor, &cursor105, &openHandCursor, &cursor107, &crossCursor, &waitCursor, &textCursor, &arrowCursor})
        lang::release(*slot);
}

} // namespace window
