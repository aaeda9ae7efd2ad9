#pragma once
#include "oldengine/io/OutputStream.h"

namespace io {

// Collects written bytes in a byte array. The array starts at the size of
// the games' profile record and grows to exactly what is needed; its users
// read buffer and count directly.
class ByteArrayOutputStream : public OutputStream {
public:
    static constexpr int32_t kInitialSize = 33472;

    ByteArrayOutputStream() : buffer(kInitialSize) {}

    void flush() override {}
    void close() override {}
    void write(int32_t byte) override;
    int32_t write(const char* bytes, int32_t length) override;
    int32_t write(const lang::ByteArray& bytes) override;
    int32_t write(const lang::String& text) override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ByteArrayOutputStream"; }

    lang::ByteArray buffer;
    int32_t count = 0;
};

} // namespace io
