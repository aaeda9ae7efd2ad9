#pragma once
#include <cstddef>

namespace Vantor {

// Receives the bytes of a transfer, one block at a time.
class iDataWriter {
public:
    virtual ~iDataWriter() = default;
    // Answers how many bytes were taken; fewer than length stops the transfer.
    virtual std::size_t write(const char* bytes, std::size_t length) = 0;
};

} // namespace Vantor
