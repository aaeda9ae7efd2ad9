#pragma once
#include <string>

namespace Vantor {

// The run-time record of a class of the game: its own name and the records
// of its direct bases. A record is known by its address; two records may
// share a name and stay distinct. Records exist for the whole process and
// are looked up, never changed, once the program has started.
class ClassRecord {
public:
    // bases: the direct bases in order, ended by a null pointer.
    ClassRecord(const char* name, const ClassRecord* const* bases) : m_name(name), m_bases(bases) {}
    ClassRecord(const ClassRecord&) = delete;
    ClassRecord& operator=(const ClassRecord&) = delete;

    const char* name() const { return m_name; }
    const ClassRecord* const* bases() const { return m_bases; }

    // True when record is target, or one of its bases is of kind target
    // (bases in order, depth first). Null records are of no kind.
    static bool isKindOf(const ClassRecord* record, const ClassRecord* target);

    // The first record of that name (engine and game records alike); null
    // when none has it.
    static const ClassRecord* find(const std::string& name);

private:
    const char* m_name;
    const ClassRecord* const* m_bases;
};

} // namespace Vantor
