#pragma once
#include "platform/system/Folders.h"
#include "tools/imgcompose/PngEncoder.h"

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace window_test {

inline std::string png(const std::vector<uint8_t>& samples, int width, int height, int colourType)
{
    return imgcompose::encodePng(samples.data(), width, height, colourType);
}

// A JPEG of 1 (grey) or 3 (red, green, blue) components at full quality,
// with a comment of that many bytes after its header when asked.
inline std::string jpeg(const std::vector<uint8_t>& samples, int width, int height, int components,
                        size_t commentLength = 0)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (commentLength > 0) {
        const std::vector<JOCTET> comment(commentLength, 'c');
        jpeg_write_marker(&cinfo, JPEG_COM, comment.data(), unsigned(commentLength));
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    free(out);
    return bytes;
}

// A 1 x 1 GIF whose one pixel is palette entry 0, red.
inline std::string redGif()
{
    const uint8_t bytes[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                             0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The signature and a header chunk claiming the size, with a valid check sum.
inline std::string pngHeaderOnly(uint32_t width, uint32_t height)
{
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::string chunk = "IHDR" + be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size())));
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(crc);
}

// Runs a test in a folder of its own as the working directory.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

// A folder of this test program's own beside the program, where the games
// keep their loose files; removed with its contents at the end of its scope.
class FolderBesideProgram {
public:
    FolderBesideProgram() : m_name("beside-" + std::to_string(::getpid()))
    {
        std::filesystem::create_directories(path());
    }
    ~FolderBesideProgram()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path(), ignored);
    }
    FolderBesideProgram(const FolderBesideProgram&) = delete;
    FolderBesideProgram& operator=(const FolderBesideProgram&) = delete;

    // The folder's name relative to the program's folder.
    const std::string& name() const { return m_name; }
    std::filesystem::path path() const { return platform::programFolder() / m_name; }
    void write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path file = path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    std::string m_name;
};

} // namespace window_test
