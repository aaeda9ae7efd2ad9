#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace io {

// A source of bytes read front to back.
class InputStream : public lang::Object {
public:
    // Up to length bytes into buffer + offset: the number read, 0 at the end
    // (or -1 where a stream says so).
    virtual int32_t read(char* buffer, int32_t offset, int32_t length) = 0;
    // The next byte as 0-255, or -1 at the end.
    virtual int32_t read() = 0;
    virtual void close() = 0;
    // Back to the first byte.
    virtual void reset() = 0;
    // Moves forward n bytes; the distance actually moved.
    virtual int32_t skip(int32_t n) = 0;
    // Moves to an absolute position; the new position minus the old.
    virtual int32_t seek(int32_t position) = 0;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "InputStream"; }
};

} // namespace io
