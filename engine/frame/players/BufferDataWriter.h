#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/players/iDataWriter.h"

#include <string>

namespace Vantor {

// Collects a transfer's bytes in memory.
class BufferDataWriter : public iDataWriter, public VtVector<char> {
public:
    std::size_t write(const char* bytes, std::size_t length) override;
    std::string text() const { return std::string(data(), size()); }
};

} // namespace Vantor
