#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace io {

// A sink of bytes.
class OutputStream : public lang::Object {
public:
    virtual void flush() = 0;
    virtual void close() = 0;
    virtual void write(int32_t byte) = 0;
    // Writes length bytes; answers how many.
    virtual int32_t write(const char* bytes, int32_t length) = 0;
    virtual int32_t write(const lang::ByteArray& bytes) = 0;
    // The text without its terminator.
    virtual int32_t write(const lang::String& text) = 0;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "OutputStream"; }
};

} // namespace io
