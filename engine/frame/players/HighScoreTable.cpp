/*
 * Keeps entries in rank order and stores them together with the size limit, the uid and the
 * position of the latest addition. addEntry is what establishes the order, using the entries' own
 * compare(). readProperties appends in stored order without sorting, so it relies on the table
 * having been written in rank order.
 */
#include "engine/frame/players/HighScoreTable.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/players/SavedDataFile.h"

namespace Vantor {

void HighScoreTable::readProperties(const PropertyNode& node, const SavedTypeFilter& entryTypes)
{
    if (node.hasProperty("lastscore"))
        lastScore = stringToInt(node.getText("lastscore"));
    if (node.hasProperty("uid"))
        uid = stringToInt(node.getText("uid"));
    if (node.hasProperty("maxentries"))
        maxEntries = stringToInt(node.getText("maxentries"));
    if (PropertyVectorPtr entries = node.getVector("entries"))
        for (const PropertyPtr& element : entries->elements())
            if (auto entry = std::dynamic_pointer_cast<HighScoreEntry>(entryTypes.create(element)))
                push_back(entry);
}

void HighScoreTable::writeProperties(PropertyNode& node) const
{
    node.addValue(std::make_unique<PropertyValue>("maxentries", maxEntries, true));
    node.addValue(std::make_unique<PropertyValue>("lastscore", lastScore, true));
    node.addValue(std::make_unique<PropertyValue>("uid", uid, true));
    if (empty())
        return;
    PropertyVectorPtr entries = node.addVector("entries");
    // The node starts without a type because the entry sets its own in writeProperties.
    for (const HighScoreEntryPtr& entry : *this)
        entry->writeProperties(*entries->addNode("", ""));
}

int32_t HighScoreTable::addEntry(const HighScoreEntryPtr& entry)
{
    for (std::size_t i = 0; i < size(); ++i) {
        // A tie places the newer entry first. With a limit of 3 and local scores 50, 40, 30,
        // adding 40 gives -10 and then 0, so it goes in at position 1, 30 drops out and 1 is
        // returned.
        if (entry->compare(*(*this)[i]) >= 0) {
            insert(i, entry);
            if (maxEntries > 0 && size() > static_cast<std::size_t>(maxEntries))
                pop_back();
            lastScore = static_cast<int32_t>(i);
            return lastScore;
        }
    }
    // Reached when the table is empty or the entry ranks below all others, so it can only go at
    // the end.
    if (maxEntries <= 0 || size() < static_cast<std::size_t>(maxEntries)) {
        push_back(entry);
        lastScore = static_cast<int32_t>(size() - 1);
    } else {
        lastScore = -1;
    }
    return lastScore;
}

} // namespace Vantor
