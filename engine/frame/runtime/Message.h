#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/VtVector.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {

// Numbers of the messages the engine sends.
enum MessageType : int32_t {
    kMsgMouseMove = 1,
    kMsgLeftButtonDown = 2,
    kMsgLeftButtonUp = 3,
    kMsgMiddleButtonDown = 4,
    kMsgMiddleButtonUp = 5,
    kMsgRightButtonDown = 6,
    kMsgRightButtonUp = 7,
    kMsgMouseWheel = 8,
    kMsgMouseLeave = 9,
    kMsgKeyDown = 258,
    kMsgKeyUp = 260,
    kMsgCharacter = 261,
    kMsgFullScreenChanged = 514,
    kMsgMinimizedChanged = 517,
    kMsgActivationChanged = 518,
    kMsgWindowRestored = 519,
    kMsgSessionLocked = 520,
    kMsgSessionUnlocked = 521,
    kMsgUserLoggedOn = 522,
    kMsgUserLoggedOff = 523,
    kMsgCursorChanged = 524,
    kMsgCloseRequested = 1026,
    kMsgFilesDropped = 1281,
    kMsgPauseKey = 1537,
    kMsgFrameButtonDown = 1538,
    kMsgFramePresented = 1794,
};

// Base of every message payload.
class MessageData {
public:
    virtual ~MessageData() = default;
};

// Mouse position in game units (-1 outside the game area), buttons held
// (1 left, 2 right, 4 middle, 8 Shift, 16 Ctrl) and whether this press is
// the second of a double click.
class MouseMessageData : public MessageData, public Point_t<float> {
public:
    enum Buttons { kLeft = 1, kRight = 2, kMiddle = 4, kShift = 8, kCtrl = 16 };

    MouseMessageData(float x_, float y_, int buttons_ = 0, bool doubleClick_ = false)
        : Point_t<float>{x_, y_}, buttons(buttons_), doubleClick(doubleClick_)
    {
    }

    int buttons;
    bool doubleClick;
};

// A wheel turn in notches, positive away from the user.
class ScrollMessageData : public MessageData {
public:
    explicit ScrollMessageData(float delta_) : delta(delta_), magnitude(std::fabs(delta_)), up(delta_ >= 0) {}

    float delta;
    float magnitude;
    bool up;
};

template <typename T>
class TemplateMessageData : public MessageData {
public:
    explicit TemplateMessageData(T value_ = T()) : value(std::move(value_)) {}

    T value;
};

// Files dropped on the window, in the order the system reports them, and
// the drop point in game units.
class DragDropMessageData : public TemplateMessageData<VtVector<std::string>> {
public:
    DragDropMessageData(VtVector<std::string> files, float x_, float y_)
        : TemplateMessageData(std::move(files)), x(x_), y(y_)
    {
    }

    float x;
    float y;
};

// A request that any listener may veto by setting cancel.
class CancelMessage : public MessageData {
public:
    bool cancel = false;
};

// An engine message: a number and an optional payload that every copy of
// the message shares (so a listener's answer in the payload reaches the
// sender).
class Message {
public:
    explicit Message(int32_t type = 0, std::shared_ptr<MessageData> data = {}) : m_type(type), m_data(std::move(data))
    {
    }
    virtual ~Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

    int32_t type() const { return m_type; }
    const std::shared_ptr<MessageData>& data() const { return m_data; }

    // The payload as T; empty when there is none or it is of another class.
    template <typename T>
    std::shared_ptr<T> dataAs() const
    {
        return std::dynamic_pointer_cast<T>(m_data);
    }
    static std::shared_ptr<TemplateMessageData<bool>> boolData(const Message& message)
    {
        return message.dataAs<TemplateMessageData<bool>>();
    }

private:
    int32_t m_type;
    std::shared_ptr<MessageData> m_data;
};

} // namespace Vantor
