#pragma once
#include <string>

namespace platform {

// Buttons, icon and answers of a modal message box. The answers keep the
// numbers the games compare against.
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };
enum MessageBoxResult : int { kMessageBoxOk = 1, kMessageBoxCancel = 2, kMessageBoxYes = 6, kMessageBoxNo = 7 };

struct MessageBoxRequest {
    std::string title; // UTF-8
    std::string text; // UTF-8
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

// Where message boxes go. Programs show them with SDL; tests record them.
class MessageBoxSink {
public:
    virtual ~MessageBoxSink() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

// Shows a message box and blocks until it is answered.
int messageBox(const MessageBoxRequest& request);
// Installs a sink (not owned); nullptr restores the on-screen boxes.
void setMessageBoxSink(MessageBoxSink* sink);

} // namespace platform
