/*
 * Holds the window's shared state and decides which cursor is shown. Requests are stored per
 * cursor id; updateCursor picks one with chooseCursorId, sets m_systemCursor to match and applies
 * it, while advanceCustomCursor steps the image of a custom one. Changes of cursor and minimised
 * state go out through send, which marks the frame dirty as well.
 */
#include "engine/frame/input/GameWindow.h"

#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/runtime/MessageSender.h"

namespace Vantor {
namespace {

using platform::SystemCursor;

// The system cursor of a cursor id below kFirstCustomCursor; none hides it.
std::optional<SystemCursor> systemCursorOf(int id)
{
    switch (id) {
    case 1:
    case 2: return SystemCursor::Hand;
    case 3: return SystemCursor::IBeam;
    case 4: return SystemCursor::Wait;
    case 5: return SystemCursor::AppStarting;
    case 6: return SystemCursor::Help;
    case 7: return SystemCursor::No;
    case GameWindow::kHiddenCursor: return std::nullopt;
    default: return SystemCursor::Arrow;
    }
}

// Gives -1 or a value from 0 to size, size included. With scale 2, offset 10 and size 800, pixel
// 100 becomes 190, pixel 4 becomes -1 and pixel 500 (990) is held at 800; beyond 60000 the result
// is -1 again.
float gameCoordinate(float pixel, float scale, float offset, int size)
{
    float game = scale * pixel - offset;
    if (game > 60000.0f || game < 0.0f)
        return -1.0f;
    return game >= static_cast<float>(size) ? static_cast<float>(size) : game;
}

} // namespace

bool CustomCursor::advance(int milliseconds)
{
    // A frame time of zero or less means a still image, and would keep the loop below from ending.
    if (frameTime <= 0)
        return false;
    elapsed += milliseconds;
    if (elapsed < frameTime)
        return false;
    // One long step may pass several frames, and the remainder is kept so that the pace holds.
    // With frameTime 100 and elapsed 80, adding 250 gives 330: three frames on, 30 left over.
    while (elapsed >= frameTime) {
        elapsed -= frameTime;
        if (++frame >= frameCount)
            frame = 0;
    }
    return true;
}

GameWindow::GameWindow(bool windowedPossible_, std::shared_ptr<MessageSender> messages)
    : windowedPossible(windowedPossible_), m_messages(std::move(messages))
{
}

GameWindow::~GameWindow() = default;

void GameWindow::send(int type, std::shared_ptr<MessageData> data) const
{
    // Whatever the window tells the game (a mode, a cursor, input) may
    // change the picture.
    markFrameDirty();
    if (m_messages)
        m_messages->send(Message(type, std::move(data)));
}

void GameWindow::sendBool(int type, bool value) const
{
    send(type, std::make_shared<TemplateMessageData<bool>>(value));
}

void GameWindow::setMinimized(bool minimized)
{
    // The parameter minimized and the field minimised differ by one letter. Only a real change is
    // sent.
    if (minimized == minimised)
        return;
    minimised = minimized;
    sendBool(kMsgMinimizedChanged, minimized);
}

void GameWindow::setTitle(const std::string& utf8) { title = utf8; }

Point_t<float> GameWindow::pixelToGame(float px, float py) const
{
    return {gameCoordinate(px, scaleX, offsetX, width), gameCoordinate(py, scaleY, offsetY, height)};
}

bool GameWindow::isMouseInside() const
{
    Point_t<int> at = cursorPosition();
    return at.x >= 0 && at.x < width && at.y >= 0 && at.y < height;
}

void GameWindow::centerOnScreen()
{
    platform::Rect outer = getWindowRect();
    platform::Rect screen = platform::displayBounds(0);
    // Shifts x by the distance from the outer rectangle's present place to the centred one. On a
    // screen 1920 wide, a window 820 wide at 50 belongs at 550, so x grows by 500.
    x += (screen.width - outer.width) / 2 - outer.x;
    y += (screen.height - outer.height) / 2 - outer.y;
    applySize();
}

void GameWindow::addCursorRequest(int id, const void* requester) { m_cursorRequests[id].push_back(requester); }

void GameWindow::removeCursorRequest(int id, const void* requester)
{
    auto found = m_cursorRequests.find(id);
    // The id's entry stays even when its list becomes empty; chooseCursorId skips such entries.
    if (found != m_cursorRequests.end())
        found->second.removeValue(requester);
}

// The highest requested id wins: 4 beats 2. With custom cursors disabled their requests are passed
// over, not removed, so the highest system id takes over. Without a usable request the result is
// 0.
int GameWindow::chooseCursorId() const
{
    int chosen = 0;
    bool any = false;
    for (const auto& [id, requesters] : m_cursorRequests) {
        if (requesters.empty() || (id >= kFirstCustomCursor && !customCursorsEnabled))
            continue;
        if (!any || id > chosen)
            chosen = id;
        any = true;
    }
    return chosen;
}

void GameWindow::defineCursorFrames(int id, int hotX, int hotY, int frameTime, std::shared_ptr<Image> image,
                                    int frameCount)
{
    auto cursor = std::make_shared<CustomCursor>();
    cursor->image = std::move(image);
    cursor->frameCount = frameCount;
    cursor->hotX = hotX;
    cursor->hotY = hotY;
    cursor->frameTime = frameTime;
    // Replaces an earlier cursor of the same id; holders of the old one keep it alive through
    // their shared pointer.
    m_customCursors[id] = std::move(cursor);
    send(kMsgCursorChanged);
}

std::shared_ptr<CustomCursor> GameWindow::getCustomCursor() const
{
    if (cursorId < kFirstCustomCursor)
        return nullptr;
    auto found = m_customCursors.find(cursorId);
    return found == m_customCursors.end() ? nullptr : found->second;
}

bool GameWindow::isCustomCursorShowing() const
{
    std::shared_ptr<CustomCursor> cursor = getCustomCursor();
    return cursor && cursor->image && cursor->frame >= 0 && cursor->frame < cursor->frameCount && isMouseInside();
}

void GameWindow::advanceCustomCursor(int milliseconds)
{
    // The animation stands still while the image is not showing, as when the pointer is outside.
    // The second lookup cannot be null, because the first test found the same cursor.
    if (isCustomCursorShowing() && getCustomCursor()->advance(milliseconds))
        send(kMsgCursorChanged);
}

void GameWindow::updateCursor()
{
    Point_t<int> at = cursorPosition();
    if (at.x < 0 || at.x >= width || at.y < 0 || at.y >= height) {
        // Also true when m_systemCursor is empty, so leaving the window with a custom or hidden
        // cursor sends the change once.
        if (m_systemCursor != SystemCursor::Arrow) {
            m_systemCursor = SystemCursor::Arrow;
            send(kMsgCursorChanged);
        }
    } else {
        int chosen = chooseCursorId();
        if (chosen != cursorId) {
            cursorId = chosen;
            // A newly chosen custom cursor starts from its first frame, not where it last stopped.
            if (auto cursor = getCustomCursor()) {
                cursor->elapsed = 0;
                cursor->frame = 0;
            }
            send(kMsgCursorChanged);
        }
        // Also coming back from outside, where the arrow was shown.
        m_systemCursor = cursorId < kFirstCustomCursor ? systemCursorOf(cursorId) : std::nullopt;
    }
    // While the renderer draws a custom cursor the system cursor is none:
    // the system's pointer is hidden rather than shown beside the image.
    applySystemCursor();
}

} // namespace Vantor
