#pragma once
#include "platform/system/AtomicFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Replaces several files of one folder as one change, so that a program
// killed at any moment never leaves some of them new and others old.
//
// The files are written beside their places first (AtomicFile::write). Then
// a journal naming every written temporary file, its place and the size and
// digest of its bytes is put into the folder (itself replaced atomically),
// the files are renamed into place, and the journal is removed. Killed
// before the journal is in place, every file is old; killed after, the
// journal is still there, and finish() - called before the files are read
// again - renames what is left, so that every file is new.
//
// finish() renames nothing unless the journal is whole (its count of entries
// and its end line) and every entry is either still waiting (its temporary
// file holds the recorded bytes) or done (its place does): a journal that
// was cut, or that names a temporary file that is gone without its bytes
// in place, keeps every old file.
class CommitJournal {
public:
    // A file name in the folder of the files it commits.
    explicit CommitJournal(std::string path);

    // Commits the written files (each in the journal's folder) as one; true
    // when all are in place. A single file needs no journal and gets none.
    bool commit(const std::vector<AtomicFile*>& files);
    // Completes the commit a killed program left halfway, if there is one:
    // false only when a journal is there and could not be completed (it
    // then stays for the next try).
    bool finish();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// One replacement named by a journal: both names are plain file names in the
// journal's folder; size and digest are those of the new bytes.
struct JournalEntry {
    std::string place;
    std::string temporary;
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const JournalEntry&) const = default;
};

// The digest a journal records of a file's bytes (FNV-1a, 64 bits): it tells
// the bytes of one save from another's, and protects nothing.
std::uint64_t journalDigest(std::string_view bytes);

// The journal's text: "journal" and the count of entries; for each file its
// name, its temporary file's name, and its size and digest (hexadecimal), a
// line each; then "end".
std::string formatCommitJournal(const std::vector<JournalEntry>& entries);
// The entries of a journal's text; nothing when the text is not a whole
// journal: the count or the end line wrong or missing, a line missing, a
// name that leaves the folder, or a temporary name that is not one the
// place's AtomicFile would make (so a damaged or forged journal can rename
// nothing but a file's own temporary file onto it).
std::optional<std::vector<JournalEntry>> parseCommitJournal(std::string_view text);

} // namespace platform
