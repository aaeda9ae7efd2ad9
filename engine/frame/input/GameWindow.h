#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/Point.h"
#include "engine/frame/core/VtVector.h"
#include "engine/frame/runtime/Message.h"
#include "platform/window/Cursor.h"
#include "platform/window/Display.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Vantor {

class Image;
class MessageSender;

// An image cursor drawn by the renderer: one image frame per animation step.
struct CustomCursor {
    std::shared_ptr<Image> image;
    int frameCount = 0; // the image's, taken when the cursor is defined
    int hotX = 0;
    int hotY = 0;
    int frameTime = 0; // ms per frame; 0 or less: no animation
    int elapsed = 0; // ms gathered toward the next frame
    int frame = 0;

    // True when the frame changed.
    bool advance(int milliseconds);
};

// The game's one window, seen by the engine: its size in game units, the
// mapping from window pixels to game units (set by the renderer when the
// drawing area is scaled), its states, and the cursors that objects ask for.
// The system side (making the window, turning its events into engine
// messages) is GameWindowWin32. Main thread only.
class GameWindow : public BaseObject {
public:
    // Cursor ids from here on are custom (image) cursors.
    static constexpr int kFirstCustomCursor = 1000;
    static constexpr int kHiddenCursor = 8;

    GameWindow(bool windowedPossible, std::shared_ptr<MessageSender> messages);
    ~GameWindow() override;

    virtual void destroyWindow() = 0;
    virtual void showWindow() = 0;
    // Sends kMsgMinimizedChanged when the state changes.
    virtual void setMinimized(bool minimized);
    virtual void setFullscreen(bool on) = 0;
    virtual void setTitle(const std::string& utf8);
    virtual bool isSessionInactive() const { return false; }
    // Once a frame: shows the cursor with the highest raised id (the arrow
    // outside the game area).
    virtual void updateCursor();
    virtual platform::Rect getClientRect() const = 0;
    virtual void acceptDroppedFiles(bool accept) = 0;
    // The full-screen choice made when the game starts.
    virtual void applyFullscreen(bool) {}
    virtual void setFullscreenFlag(bool on) { fullscreen = on; }
    virtual bool createWindow() = 0;
    virtual void applySize() = 0;
    // The outer rectangle of the window around the client area.
    virtual platform::Rect getWindowRect() const = 0;
    // The mouse pointer in whole game units (not clamped).
    virtual Point_t<int> cursorPosition() const = 0;
    // The display the window is on, or was on last; 0 before the first window.
    virtual int displayIndex() const { return 0; }

    // Asked for the display mode just before the window goes full screen;
    // none (or no query): the mode nearest to the game's size. The drawing
    // side, which also places the picture in that mode, answers it.
    using FullScreenModeQuery = std::function<std::optional<platform::DisplayMode>()>;
    void setFullScreenModeQuery(FullScreenModeQuery query) { m_fullScreenModeQuery = std::move(query); }
    std::optional<platform::DisplayMode> fullScreenMode() const
    {
        return m_fullScreenModeQuery ? m_fullScreenModeQuery() : std::nullopt;
    }

    // Window pixels to game units: scale, then offset. Above 60000 or below
    // 0 gives -1, at or past the far edge the edge.
    Point_t<float> pixelToGame(float px, float py) const;
    bool isMouseInside() const;
    // Moves the window so that its outer rectangle is centred on the
    // primary screen.
    void centerOnScreen();

    // Cursor requests (MouseCursorCounter): one entry per raised request.
    void addCursorRequest(int id, const void* requester);
    // Removes the first entry of the requester; nothing when there is none.
    void removeCursorRequest(int id, const void* requester);
    // The highest raised id (custom ids only while enabled); 0 without one.
    int chooseCursorId() const;
    // A custom cursor under the id, replacing an earlier one.
    // Images are drawing's, a layer above the window: the caller's complete
    // type gives the frame count, so this layer needs only the name.
    template <class ImageType>
    void defineCursor(int id, int hotX, int hotY, int frameTime, std::shared_ptr<ImageType> image)
    {
        const int frames = image ? image->frameCount() : 0;
        defineCursorFrames(id, hotX, hotY, frameTime, std::move(image), frames);
    }
    void defineCursorFrames(int id, int hotX, int hotY, int frameTime, std::shared_ptr<Image> image, int frameCount);
    std::shared_ptr<CustomCursor> getCustomCursor() const;
    // The renderer draws the custom cursor only while this is true.
    bool isCustomCursorShowing() const;
    void advanceCustomCursor(int milliseconds);
    // The system cursor the window shows; none: the pointer is hidden.
    std::optional<platform::SystemCursor> systemCursor() const { return m_systemCursor; }

    const std::shared_ptr<MessageSender>& messages() const { return m_messages; }

    // Client area on the screen and the game size, in pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float offsetX = 0;
    float offsetY = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::string title = "<untitled>";
    bool fullscreen = false;
    // The screen is larger than the game: the maximise box and Escape (back
    // to a window) are offered.
    bool windowedPossible = true;
    bool active = true;
    bool minimised = false;
    bool customCursorsEnabled = true;
    int cursorId = 0;

protected:
    void send(int type, std::shared_ptr<MessageData> data = {}) const;
    void sendBool(int type, bool value) const;
    // Puts the current system cursor on the screen.
    virtual void applySystemCursor() = 0;

private:
    std::shared_ptr<MessageSender> m_messages;
    FullScreenModeQuery m_fullScreenModeQuery;
    std::optional<platform::SystemCursor> m_systemCursor = platform::SystemCursor::Arrow;
    std::unordered_map<int, std::shared_ptr<CustomCursor>> m_customCursors;
    std::unordered_map<int, VtVector<const void*>> m_cursorRequests;
};

} // namespace Vantor
