#pragma once
#include <array>
#include <string>

namespace nookery5 {

// The sixteen locations by their three-letter codes; location n is entry
// n - 1, and a round scene's template and name are its code. Locations 13
// to 16 are the bonus games'.
inline constexpr std::array<const char*, 16> LOCATION_CODES = {"LEM", "BIK", "ICE", "REC", "LOC", "NEW", "DRI", "DOR",
                                                               "SUM", "CUR", "BAR", "CUB", "COR", "TOO", "JUN", "BOO"};
inline constexpr int kStoryLocations = 12;

// The code's position in the table (0..15); -1 for any other text.
inline int locationIndex(const std::string& code)
{
    for (std::size_t i = 0; i < LOCATION_CODES.size(); ++i)
        if (code == LOCATION_CODES[i])
            return static_cast<int>(i);
    return -1;
}

// The resource section of the location at that position (0..15):
// "scenegame" ("scenegamebonus" for the bonus locations), "_", the location's
// number, "_" and its code, as "scenegame_1_LEM"; its optional animation
// section adds "_ani". Empty for a position outside the table.
inline std::string roundSectionName(int index)
{
    if (index < 0 || index >= static_cast<int>(LOCATION_CODES.size()))
        return {};
    return std::string(index < kStoryLocations ? "scenegame_" : "scenegamebonus_") + std::to_string(index + 1) + "_"
        + LOCATION_CODES[static_cast<std::size_t>(index)];
}

} // namespace nookery5
