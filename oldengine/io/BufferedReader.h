#pragma once
#include "oldengine/io/Reader.h"

namespace io {

// A reader that fetches its source's bytes 1024 at a time.
class BufferedReader : public Reader {
public:
    explicit BufferedReader(Reader* reader); // takes a reference
    ~BufferedReader() override;

    void close() override { m_reader->close(); }
    int32_t read(char* buffer, int32_t offset, int32_t length) override;
    int32_t read(lang::ByteArray& array) override;
    int32_t read() override;
    bool ready() override { return m_reader->ready(); }
    void reset() override;
    int32_t skip(int32_t n) override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BufferedReader"; }

private:
    static constexpr int32_t kChunkSize = 1024;
    // Refills the chunk when it is used up; false when the source is done.
    bool fill();

    Reader* m_reader;
    int32_t m_filled = 0;
    int32_t m_position = 0;
    char m_chunk[kChunkSize];
};

} // namespace io
