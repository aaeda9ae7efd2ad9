#pragma once
#include <filesystem>

namespace nookery5_data_test {

// The demo data's sources, and the folder its generated pictures and
// tables are made in.
inline const std::filesystem::path kSource = NOOKERY5_DATA_SOURCE_DIR;
inline const std::filesystem::path kItems = NOOKERY5_ITEMS_DIR;

} // namespace nookery5_data_test
