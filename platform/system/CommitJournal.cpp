/*
 * Replaces several files of one folder as a unit by recording the pending renames on disk before
 * making them. commit() reads back each temporary file, notes its size and digest, writes the
 * journal, renames the files and removes the journal last. finish() takes up a journal left
 * behind, judges each entry by the bytes now on disk and makes the renames still outstanding. The
 * two meet only in the journal's text, so formatCommitJournal() and parseCommitJournal() must
 * change together.
 */
#include "platform/system/CommitJournal.h"

#include "platform/system/DebugLog.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::string_view kHeader = "journal ";
constexpr std::string_view kEnd = "end";

// A name that stays in the folder it is read in.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

fs::path folderOf(const std::string& path)
{
    // Normalised so that "./saves/a" and "saves/a" count as the same folder in commit(). A bare
    // file name has an empty parent, which becomes ".".
    const fs::path parent = fs::path(path).parent_path().lexically_normal();
    return parent.empty() ? fs::path(".") : parent;
}

std::optional<std::string> readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The whole text as a number of that base, digits only.
bool readNumber(std::string_view text, std::uint64_t& value, int base)
{
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    // from_chars stops at the first character that is no digit without an error, so "12x" is
    // refused only by the test of the end pointer. A number too large for 64 bits sets the error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Whether the file holds the bytes the entry records.
bool holdsEntry(const fs::path& file, const JournalEntry& entry)
{
    const std::optional<std::string> bytes = readWhole(file);
    // The size is compared first, so a digest is worked out only for a file of the right length.
    return bytes && bytes->size() == entry.size && journalDigest(*bytes) == entry.digest;
}

} // namespace

std::uint64_t journalDigest(std::string_view bytes)
{
    std::uint64_t digest = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // digest would differ between platforms.
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;
    }
    return digest;
}

std::string formatCommitJournal(const std::vector<JournalEntry>& entries)
{
    std::string text = std::string(kHeader) + std::to_string(entries.size()) + "\n";
    for (const JournalEntry& entry : entries) {
        // The longest line is 20 digits, a blank and 16 hexadecimal digits, 38 characters with the
        // terminator. The digest is padded with zeros because the parser wants exactly 16 digits.
        char figures[48];
        std::snprintf(figures, sizeof figures, "%llu %016llx", static_cast<unsigned long long>(entry.size),
                      static_cast<unsigned long long>(entry.digest));
        text += entry.place + "\n" + entry.temporary + "\n" + figures + "\n";
    }
    return text + std::string(kEnd) + "\n";
}

std::optional<std::vector<JournalEntry>> parseCommitJournal(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // cut inside a line
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    std::uint64_t count = 0;
    // Two entries make 8 lines, and (8 - 2) / 3 is 2. The remainder is tested too, since 9 lines
    // would also divide to 2. The test for fewer than two lines comes first, as the subtraction
    // would wrap below zero.
    if (lines.size() < 2 || !lines.front().starts_with(kHeader)
        || !readNumber(lines.front().substr(kHeader.size()), count, 10) || count == 0 || count != (lines.size() - 2) / 3
        || (lines.size() - 2) % 3 != 0 || lines.back() != kEnd)
        return std::nullopt;
    std::vector<JournalEntry> entries;
    for (std::size_t i = 1; i + 1 < lines.size(); i += 3) {
        JournalEntry entry{std::string(lines[i]), std::string(lines[i + 1])};
        const std::string_view figures = lines[i + 2];
        const std::size_t blank = figures.find(' ');
        // The search for the blank is checked before its position is used to split the figures.
        if (!isPlainFileName(entry.place) || !isPlainFileName(entry.temporary)
            || !isTemporaryName(entry.temporary, entry.place) || blank == std::string_view::npos
            || !readNumber(figures.substr(0, blank), entry.size, 10) || figures.size() - blank - 1 != 16
            || !readNumber(figures.substr(blank + 1), entry.digest, 16))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

CommitJournal::CommitJournal(std::string path) : m_path(std::move(path)) {}

bool CommitJournal::commit(const std::vector<AtomicFile*>& files)
{
    // A journal with a count of 0 would be refused by the parser, so an empty list writes none.
    if (files.empty())
        return true;
    if (files.size() == 1)
        return files.front()->commit();
    const fs::path folder = folderOf(m_path);
    std::vector<JournalEntry> entries;
    for (const AtomicFile* file : files) {
        const fs::path place(file->path());
        // The journal holds bare names, which finish() looks up in the journal's own folder, so a
        // file from another folder could not be found again.
        if (file->temporaryPath().empty() || folderOf(file->path()) != folder) {
            debugLog("A file of a joint save is not written, or not beside its journal: " + file->path());
            return false;
        }
        const std::optional<std::string> bytes = readWhole(file->temporaryPath());
        if (!bytes) {
            noteWriteError("Could not read back '" + file->temporaryPath() + "'", errno);
            return false;
        }
        entries.push_back({place.filename().string(), fs::path(file->temporaryPath()).filename().string(),
                           bytes->size(), journalDigest(*bytes)});
    }
    // No file has been renamed up to here, so each earlier return leaves the old files in place.
    if (!writeFileAtomically(m_path, formatCommitJournal(entries)))
        return false;
    // From here on the change is made: what a kill leaves undone, finish()
    // completes.
    bool all = true;
    // commit() stands to the left of the && so that the remaining files are still tried after one
    // fails.
    for (AtomicFile* file : files)
        all = file->commit() && all;
    // The journal stays on disk after a failure, so that finish() can try the missing renames
    // again.
    if (!all)
        return false;
    std::remove(m_path.c_str());
    syncFolderOf(m_path);
    return true;
}

bool CommitJournal::finish()
{
    const std::optional<std::string> text = readWhole(m_path);
    if (!text)
        return true;
    const std::optional<std::vector<JournalEntry>> entries = parseCommitJournal(*text);
    const fs::path folder = folderOf(m_path);
    if (!entries) {
        // Written whole or not at all, so this is no journal of ours (or a
        // damaged one): renaming after it could leave the files of two
        // saves side by side.
        debugLog("The journal '" + m_path + "' cannot be read; removed, the files kept as they are");
    } else {
        // Each entry waits (its temporary file holds its bytes), is done
        // (its place does), or is lost: a journal that names a lost file is
        // not of this folder's last save, and renaming after it would mix
        // two saves, unless that save was partly made already.
        std::vector<const JournalEntry*> waiting;
        bool lost = false;
        bool done = false;
        for (const JournalEntry& entry : *entries) {
            // The temporary file is looked at first: when old and new bytes are equal, the place
            // matches as well, and the temporary file would be left behind if the entry counted as
            // done.
            if (holdsEntry(folder / entry.temporary, entry))
                waiting.push_back(&entry);
            else if (holdsEntry(folder / entry.place, entry))
                done = true;
            else
                lost = true;
        }
        // With one entry done, one waiting and one lost, the waiting one is still renamed, because
        // the old set is already broken. With none done, the waiting temporary files are deleted
        // and the old set stays whole.
        if (lost && !done) {
            debugLog("The journal '" + m_path + "' names a file that is not there; the old files kept");
            for (const JournalEntry* entry : waiting)
                std::remove((folder / entry->temporary).c_str());
            waiting.clear();
        }
        for (const JournalEntry* entry : waiting) {
            if (std::rename((folder / entry->temporary).c_str(), (folder / entry->place).c_str()) != 0) {
                // Saved before the message is built, since the string work could change errno.
                const int error = errno;
                noteWriteError("Could not complete the save of '" + (folder / entry->place).string() + "'", error);
                // The journal is kept here; entries already renamed will count as done on the next
                // call.
                return false;
            }
        }
        syncFolderOf(m_path);
    }
    // Also reached for an unreadable or rejected journal, which is thus not judged again at the
    // next start.
    std::remove(m_path.c_str());
    syncFolderOf(m_path);
    return true;
}

} // namespace platform
