/*
 * Inserts a time into a row of fixed length by finding its place and shifting the rest down.
 */
#include "games/larder_shared/BlitzRow.h"

namespace larder_shared {

int32_t BlitzRow::insert(std::span<int32_t> row, int32_t time)
{
    const auto places = int32_t(row.size());
    int32_t place = 0;
    while (place < places && row[place] != -1 && row[place] <= time)
        ++place;
    if (place == places)
        return -1;
    // Runs from the end so that no time is overwritten before it is copied: 50 put into 40, 60, -1
    // gives 40, 50, 60.
    for (int32_t i = places - 1; i > place; --i)
        row[i] = row[i - 1];
    row[place] = time;
    return place;
}

} // namespace larder_shared
