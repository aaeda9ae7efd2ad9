#pragma once
#include <cstddef>
#include <vector>

namespace Vantor {

// A whole file read into memory. The bytes are not terminated by a zero:
// readers go by size().
struct MemoryBuffer_t {
    std::vector<unsigned char> data;

    std::size_t size() const { return data.size(); }
    void release() { std::vector<unsigned char>().swap(data); }
};

} // namespace Vantor
