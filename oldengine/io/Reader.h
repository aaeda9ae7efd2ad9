#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace lang {
class ByteArray;
}

namespace io {

// A source of characters (bytes of text).
class Reader : public lang::Object {
public:
    virtual void close() = 0;
    // Up to length bytes into buffer + offset; their number, less than 1 at
    // the end.
    virtual int32_t read(char* buffer, int32_t offset, int32_t length) = 0;
    // Fills the array from its start.
    virtual int32_t read(lang::ByteArray& array) = 0;
    // The next byte as 0-255, -1 at the end.
    virtual int32_t read() = 0;
    virtual bool ready() = 0;
    virtual void reset() = 0;
    virtual int32_t skip(int32_t n) = 0;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Reader"; }
};

} // namespace io
