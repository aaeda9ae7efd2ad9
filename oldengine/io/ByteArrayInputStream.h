#pragma once
#include "oldengine/io/InputStream.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/lang/String.h"

namespace io {

// A stream over a block of memory, or over the bytes of an archive item.
class ByteArrayInputStream : public InputStream {
public:
    // Over bytes the caller keeps alive.
    ByteArrayInputStream(const char* bytes, int32_t size);
    // Over the archive item named ("+name" or "name"); an empty stream when
    // no archive is open or it has no such item.
    explicit ByteArrayInputStream(const lang::String& name);
    ~ByteArrayInputStream() override;

    int32_t read(char* buffer, int32_t offset, int32_t length) override;
    int32_t read() override;
    void close() override {}
    void reset() override { m_position = 0; }
    int32_t skip(int32_t n) override;
    int32_t seek(int32_t position) override;

    int32_t getSize() const { return m_size; }

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ByteArrayInputStream"; }

private:
    int32_t moveTo(int64_t position);

    const char* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_position = 0;
    lang::ResourceItem* m_item = nullptr; // owns m_data when set
};

} // namespace io
