#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/players/HighScoreEntry.h"

#include <cstdint>

namespace Vantor {

class PropertyNode;
class SavedTypeFilter;

// One table of scores in rank order, optionally limited in size.
class HighScoreTable : public VtVector<HighScoreEntryPtr> {
public:
    // Reads "lastscore", "uid" and "maxentries" when present and appends the
    // entries of "entries" whose type the filter accepts; entries already in
    // the table stay.
    void readProperties(const PropertyNode& node, const SavedTypeFilter& entryTypes);
    void writeProperties(PropertyNode& node) const;
    // Inserts the entry before the first one it ranks equal to or above and
    // drops the last when the table overflows; appends it when the table
    // has room. The new entry's position, or -1 when it did not make it.
    int32_t addEntry(const HighScoreEntryPtr& entry);

    // Position of the entry added last; -1 when none or it did not make it.
    int32_t lastScore = -1;
    // Largest number of entries; 0 or below means no limit.
    int32_t maxEntries = -1;
    // The manager's uid when the table was made.
    int32_t uid = 0;
};

using HighScoreTablePtr = std::shared_ptr<HighScoreTable>;

} // namespace Vantor
