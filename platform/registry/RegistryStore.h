#pragma once
#include "platform/registry/RegistryNode.h"

#include <filesystem>
#include <functional>
#include <mutex>

namespace platform {

enum class RegistryStatus { Ok, NotFound, AccessDenied, InvalidName, WriteFailed };

// One hive kept in one text file. Reads come from a copy that is refreshed
// whenever the file changed on disk; every change is made under a lock on
// the file (so two games running at once do not undo each other's writes),
// on the latest contents, and written to a temporary file that is flushed
// and renamed into place. A file that cannot be read is renamed aside with
// the suffix ".bad" (".bad2", ... when that name is taken) and the hive
// starts empty, so the caller's defaults apply.
class RegistryStore {
public:
    RegistryStore(std::filesystem::path file, bool writable);

    const std::filesystem::path& file() const { return m_file; }
    bool writable() const { return m_writable; }

    // Runs reader on the current tree.
    void read(const std::function<void(const RegistryNode&)>& reader);
    // Runs change on the current tree and stores the result when it answers Ok.
    RegistryStatus update(const std::function<RegistryStatus(RegistryNode&)>& change);

private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::uintmax_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    Stamp currentStamp() const;
    void refresh();
    void loadFile(const Stamp& stamp);
    bool writeFile(const RegistryNode& tree);
    void keepAside();

    std::filesystem::path m_file;
    bool m_writable;
    std::recursive_mutex m_mutex;
    RegistryNode m_tree;
    Stamp m_stamp;
    bool m_loaded = false;
};

} // namespace platform
