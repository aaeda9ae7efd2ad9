/*
 * Reads a file through a C file handle that the constructors open and close() gives back. A null
 * m_file means closed: reads then report the end and moves return 0. Closing twice does no harm,
 * so the destructor can close whether or not the caller has.
 */
#include "oldengine/io/FileInputStream.h"

#include "oldengine/lang/Exception.h"

#include <sys/stat.h>

namespace io {

FileInputStream::FileInputStream(const lang::String& name) { open(name); }

FileInputStream::FileInputStream(const char* name) { open(lang::String(name)); }

FileInputStream::FileInputStream(const lang::String& directory, const lang::String& name)
{
    lang::String path(directory);
    // A slash added to an empty directory would turn a relative name into one starting at the
    // root.
    if (!path.isEmpty() && !path.endsWith("/") && !path.endsWith("\\"))
        path.append('/');
    path.append(name);
    open(path);
}

FileInputStream::~FileInputStream() { close(); }

void FileInputStream::open(const lang::String& name)
{
    // Names written for the original platform separate folders with "\".
    lang::String path(name);
    path.replace("\\", "/");
    m_file = std::fopen(path.c_str(), "rb");
    // The C library here opens a folder too, which would then read as an
    // empty file.
    struct stat status;
    // close() also nulls m_file, so a folder reaches the same throw as a failed open. It must
    // happen before the throw, since the destructor does not run when a constructor throws.
    if (m_file && (fstat(fileno(m_file), &status) != 0 || S_ISDIR(status.st_mode)))
        close();
    if (!m_file)
        throw new lang::Exception(lang::String("Error Opening ") + name);
}

int32_t FileInputStream::read(char* buffer, int32_t offset, int32_t length)
{
    if (!m_file || length <= 0)
        return 0;
    return static_cast<int32_t>(std::fread(buffer + offset, 1, static_cast<std::size_t>(length), m_file));
}

int32_t FileInputStream::read()
{
    if (!m_file)
        return -1;
    int c = std::fgetc(m_file);
    // fgetc answers EOF for both the end and a failure; ferror tells them apart.
    if (c == EOF && std::ferror(m_file))
        throw new lang::Exception("File error");
    return c == EOF ? -1 : c;
}

void FileInputStream::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void FileInputStream::reset()
{
    // A successful fseek also clears the end-of-file mark, so a file read to its end can be read
    // again.
    if (m_file)
        std::fseek(m_file, 0, SEEK_SET);
}

int32_t FileInputStream::moveTo(long offset, int whence)
{
    if (!m_file)
        return 0;
    // The distance comes from the positions before and after: seek(4) from position 10 returns -6,
    // and a refused move returns 0.
    long before = std::ftell(m_file);
    std::fseek(m_file, offset, whence);
    return static_cast<int32_t>(std::ftell(m_file) - before);
}

int32_t FileInputStream::skip(int32_t n) { return moveTo(n, SEEK_CUR); }

int32_t FileInputStream::seek(int32_t position) { return moveTo(position, SEEK_SET); }

bool FileInputStream::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FileInputStream") || InputStream::isInstanceOf(className);
}

} // namespace io
