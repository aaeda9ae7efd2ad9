#include "platform/system/CommitJournal.h"

#include "platform/system/DebugLog.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace platform {
namespace {

// A name that stays in the folder it is read in.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

fs::path folderOf(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path().lexically_normal();
    return parent.empty() ? fs::path(".") : parent;
}

} // namespace

std::string formatCommitJournal(const std::vector<JournalEntry>& entries)
{
    std::string text;
    for (const JournalEntry& entry : entries)
        text += entry.place + "\n" + entry.temporary + "\n";
    return text;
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
    if (lines.empty() || lines.size() % 2 != 0)
        return std::nullopt;
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const std::string_view place = lines[i];
        const std::string_view temporary = lines[i + 1];
        if (!isPlainFileName(place) || !isPlainFileName(temporary) || !isTemporaryName(temporary, place))
            return std::nullopt;
        entries.push_back({std::string(place), std::string(temporary)});
    }
    return entries;
}

CommitJournal::CommitJournal(std::string path) : m_path(std::move(path)) {}

bool CommitJournal::commit(const std::vector<AtomicFile*>& files)
{
    if (files.empty())
        return true;
    if (files.size() == 1)
        return files.front()->commit();
    const fs::path folder = folderOf(m_path);
    std::vector<JournalEntry> entries;
    for (const AtomicFile* file : files) {
        const fs::path place(file->path());
        if (file->temporaryPath().empty() || folderOf(file->path()) != folder) {
            debugLog("A file of a joint save is not written, or not beside its journal: " + file->path());
            return false;
        }
        entries.push_back({place.filename().string(), fs::path(file->temporaryPath()).filename().string()});
    }
    if (!writeFileAtomically(m_path, formatCommitJournal(entries)))
        return false;
    // From here on the change is made: what a kill leaves undone, finish()
    // completes.
    bool all = true;
    for (AtomicFile* file : files)
        all = file->commit() && all;
    if (!all)
        return false;
    std::remove(m_path.c_str());
    syncFolderOf(m_path);
    return true;
}

bool CommitJournal::finish()
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return true;
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    const std::optional<std::vector<JournalEntry>> entries = parseCommitJournal(text.str());
    const fs::path folder = folderOf(m_path);
    if (!entries) {
        // Written whole or not at all, so this is no journal of ours: there
        // is nothing it could complete.
        debugLog("The journal '" + m_path + "' cannot be read; removed");
    } else {
        for (const JournalEntry& entry : *entries) {
            const fs::path temporary = folder / entry.temporary;
            std::error_code ec;
            // Renamed already: the kill came later.
            if (!fs::exists(temporary, ec))
                continue;
            if (std::rename(temporary.c_str(), (folder / entry.place).c_str()) != 0) {
                const int error = errno;
                noteWriteError("Could not complete the save of '" + (folder / entry.place).string() + "'", error);
                return false;
            }
        }
        syncFolderOf(m_path);
    }
    std::remove(m_path.c_str());
    syncFolderOf(m_path);
    return true;
}

} // namespace platform
