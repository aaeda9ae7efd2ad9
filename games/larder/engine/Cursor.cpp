/*
 * Wraps platform cursors as counted objects and keeps one shared set in static pointers. These are
 * null until initCursors has run, and releaseCursors gives up the references they hold.
 */
#include "games/larder/engine/Cursor.h"

#include "platform/window/Cursor.h"

namespace larder {

Cursor* Cursor::cursor107 = nullptr;
Cursor* Cursor::cursor105 = nullptr;
Cursor* Cursor::handCursor = nullptr;
Cursor* Cursor::openHandCursor = nullptr;
Cursor* Cursor::crossCursor = nullptr;
Cursor* Cursor::waitCursor = nullptr;
Cursor* Cursor::textCursor = nullptr;
Cursor* Cursor::arrowCursor = nullptr;

Cursor::Cursor(std::unique_ptr<platform::Cursor> picture) : m_picture(std::move(picture)) {}

Cursor::~Cursor() = default;

bool Cursor::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Cursor") || Object::isInstanceOf(className);
}

// A cursor made without a picture, such as cursor107, passes null on to the platform.
void Cursor::show() const { platform::showCursor(m_picture.get()); }

void Cursor::initCursors()
{
    // arrowCursor is assigned last, so once it is set the whole set exists, and a repeated call
    // makes no second set.
    if (arrowCursor)
        return;
    using platform::SystemCursor;
    cursor107 = new Cursor(nullptr);
    cursor105 = new Cursor(nullptr);
    handCursor = new Cursor(platform::Cursor::system(SystemCursor::Hand));
    openHandCursor = new Cursor(nullptr);
    crossCursor = new Cursor(platform::Cursor::system(SystemCursor::Crosshair));
    waitCursor = new Cursor(platform::Cursor::system(SystemCursor::Wait));
    textCursor = new Cursor(platform::Cursor::system(SystemCursor::IBeam));
    arrowCursor = new Cursor(platform::Cursor::system(SystemCursor::Arrow));
}

void Cursor::releaseCursors()
{
    // A cursor that a component still holds through setCursor has its own reference and outlives
    // this loop.
    for (Cursor** slot :
         {&cursor107, &cursor105, &handCursor, &openHandCursor, &crossCursor, &waitCursor, &textCursor, &arrowCursor})
        lang::release(*slot);
}

} // namespace larder
