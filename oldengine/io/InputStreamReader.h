#pragma once
#include "oldengine/io/InputStream.h"
#include "oldengine/io/Reader.h"

namespace io {

// Reads the bytes of a stream as characters; closing the reader closes the
// stream.
class InputStreamReader : public Reader {
public:
    explicit InputStreamReader(InputStream* stream); // takes a reference
    ~InputStreamReader() override;

    void close() override { m_stream->close(); }
    int32_t read(char* buffer, int32_t offset, int32_t length) override;
    int32_t read(lang::ByteArray& array) override;
    int32_t read() override { return m_stream->read(); }
    bool ready() override { return true; }
    void reset() override { m_stream->reset(); }
    int32_t skip(int32_t n) override { return m_stream->skip(n); }

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "InputStreamReader"; }

private:
    InputStream* m_stream;
};

} // namespace io
