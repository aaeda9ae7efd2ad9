#pragma once
#include "oldengine/io/InputStream.h"
#include "oldengine/lang/String.h"

#include <cstdio>

namespace io {

// A file read as raw bytes through the C library's buffering.
class FileInputStream : public InputStream {
public:
    // Throws lang::Exception "Error Opening " + the name when the file
    // cannot be opened.
    explicit FileInputStream(const lang::String& name);
    explicit FileInputStream(const char* name);
    // The directory and the name joined with one "/" between them (none for
    // an empty directory).
    FileInputStream(const lang::String& directory, const lang::String& name);
    ~FileInputStream() override;

    int32_t read(char* buffer, int32_t offset, int32_t length) override;
    // Throws lang::Exception "File error" when the file cannot be read.
    int32_t read() override;
    void close() override;
    void reset() override;
    int32_t skip(int32_t n) override;
    int32_t seek(int32_t position) override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FileInputStream"; }

private:
    void open(const lang::String& name);
    int32_t moveTo(long offset, int whence);

    std::FILE* m_file = nullptr;
};

} // namespace io
