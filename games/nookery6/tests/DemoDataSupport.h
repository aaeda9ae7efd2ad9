#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace nookery6_test {

// A file of the demo data's sources (data/nookery6), whole.
inline std::string sourceFile(const std::string& relative)
{
    std::ifstream in(std::string(NOOKERY6_DATA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace nookery6_test
