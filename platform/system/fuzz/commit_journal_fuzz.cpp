// Feeds arbitrary bytes to the journal reader: whatever it accepts names
// only plain files of the journal's folder, each with a temporary file of
// its own, and comes back the same through the writer.
#include "platform/system/AtomicFile.h"
#include "platform/system/CommitJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto entries = platform::parseCommitJournal(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!entries)
        return 0;
    for (const platform::JournalEntry& entry : *entries)
        if (entry.place.find('/') != std::string::npos || entry.place == ".." || entry.place == "."
            || !platform::isTemporaryName(entry.temporary, entry.place))
            std::abort();
    if (platform::parseCommitJournal(platform::formatCommitJournal(*entries)) != entries)
        std::abort();
    return 0;
}
