#pragma once
#include "platform/particlekit/EmitterDescription.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::particlekit {

// Reads an effect file (README.md in this folder) into its emitters. Every
// number is checked for its range; a file that breaks any rule gives no
// emitters and an error text that names what is wrong.
class EffectFileReader {
public:
    // Effect files are small; larger input is refused unread.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr int kMaxEmitters = 64;
    static constexpr int kMaxCurveKeys = 64;

    bool read(const void* data, std::size_t size);

    const std::vector<EmitterDescription>& emitters() const { return m_emitters; }
    const std::string& error() const { return m_error; }

private:
    std::vector<EmitterDescription> m_emitters;
    std::string m_error;
};

} // namespace platform::particlekit
