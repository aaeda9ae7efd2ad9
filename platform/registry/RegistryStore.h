#pragma once
#include "platform/registry/RegistryNode.h"
#include "platform/registry/RegistryText.h"

#include <filesystem>
#include <functional>
#include <mutex>

namespace platform {

enum class RegistryStatus { Ok, NotFound, AccessDenied, InvalidName, WriteFailed };

// One hive kept in one text file. Reads come from a copy that is refreshed
// whenever the file changed on disk; every change is made under a lock on
// the file (so two games running at once do not undo each other's writes),
// on the latest contents, and written to a temporary file that is flushed
// and renamed into place.
//
// A file of the first version of the text form is rewritten in the current
// form when it is first read. A damaged file (cut short, malformed or
// unreadable) is renamed aside with the suffix ".bad" (".bad2", ... when
// that name is taken, so no file kept before is overwritten), and what it
// held in whole keys before the damage is written in its place at once, so
// that every process goes on from the same keys; the callers' defaults stand
// for the keys lost, which only the file kept aside still shows. While a
// damaged file cannot be moved aside it is read the same way but never
// written over. The machine's hive is read as far as it is whole and left
// in place.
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
    // Reads the file again when it changed; locked tells whether this
    // process holds the hive's lock already.
    void refresh(bool locked);
    RegistryText::Form load();
    void mend(RegistryText::Form form);
    std::filesystem::path keepAside();
    bool writeFile(const RegistryNode& tree);

    std::filesystem::path m_file;
    bool m_writable;
    std::recursive_mutex m_mutex;
    RegistryNode m_tree;
    Stamp m_stamp;
    bool m_loaded = false;
    bool m_damagedInPlace = false;
};

} // namespace platform
