#pragma once
#include "platform/system/MessageBox.h"

#include <mutex>
#include <vector>

namespace testing_support {

// Records message boxes instead of showing them, answering each with a set
// result. Installed while it lives.
class MessageBoxRecorder final : public platform::MessageBoxSink {
public:
    explicit MessageBoxRecorder(int answer = platform::kMessageBoxOk);
    ~MessageBoxRecorder() override;

    int show(const platform::MessageBoxRequest& request) override;
    std::vector<platform::MessageBoxRequest> shown() const;
    void setAnswer(int answer) { m_answer = answer; }

private:
    mutable std::mutex m_mutex;
    std::vector<platform::MessageBoxRequest> m_shown;
    int m_answer;
};

} // namespace testing_support
