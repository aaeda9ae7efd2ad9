#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Small pictures made on the spot, for tests and benchmarks of image
// loading: pixels are given as 0xAARRGGBB values, row after row, and written
// in the layout asked for.
namespace testing_support {

enum class PngLayout {
    Grey8, // grey = red
    Grey2, // 2-bit grey: red / 85
    Grey16, // 16-bit grey: red * 257
    GreyAlpha, // grey = red, with alpha
    Palette, // 8-bit index, colours in order of appearance, alpha ignored
    PaletteTrns, // the same, with the alphas as a transparency chunk
    Rgb,
    Rgb16,
    Rgba,
};

enum class JpegLayout {
    Rgb,
    Grey, // grey = red
    Cmyk, // stored inverted with an Adobe marker, plus the JFIF header
};

std::string makePng(int width, int height, const std::vector<std::uint32_t>& argb, PngLayout layout = PngLayout::Rgba);
enum class JpegCoding {
    Baseline,
    Progressive, // the library's standard series of scans
};

std::string makeJpeg(int width, int height, const std::vector<std::uint32_t>& argb, JpegLayout layout = JpegLayout::Rgb,
                     int quality = 100, JpegCoding coding = JpegCoding::Baseline);
// The scans of a JPEG, and the file with its last scan written again the
// given number of times before the end marker: a progression the library
// decodes with only a warning, a pass over the whole picture per scan.
int jpegScanCount(const std::string& jpeg);
std::string repeatLastJpegScan(const std::string& jpeg, int times);
// A picture of width x height in columns x rows blocks, block i filled with
// colours[i % colours.size()].
std::vector<std::uint32_t> blocks(int width, int height, int columns, int rows,
                                  const std::vector<std::uint32_t>& colours);

struct DataFile {
    std::string name;
    std::string bytes;
};

// A data set for loading tests: "resources.xml" with one section of count
// image resources "image0", "image1", ... of size x size pixels (every
// fourth a JPEG, the others PNG with alpha, in four frames), and the pictures
// under "images/". Write them loose or into an archive.
std::vector<DataFile> imageSectionFiles(const std::string& section, int count, int size);

} // namespace testing_support
