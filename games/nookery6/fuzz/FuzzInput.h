#pragma once
// The fuzzer's bytes read as a stream of values: each read takes what is
// left, up to the value's size, so every input, however short, is a case.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace nookery6_fuzz {

struct FuzzInput {
    const uint8_t* data;
    size_t size;

    template <class T>
    T take()
    {
        T value{};
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }

    // Up to `most` raw bytes as a text.
    std::string bytes(size_t most)
    {
        const size_t n = size < most ? size : most;
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return s;
    }
};

} // namespace nookery6_fuzz
