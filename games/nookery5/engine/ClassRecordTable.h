#pragma once
#include "games/nookery5/engine/ClassRecord.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Vantor {

// Every class record of the program and the records of the C++ types that
// objects are made of. The engine's records are made on first use, so a
// game's records, made by its start-up initialisers, always find their
// engine bases. Filled before main, read-only afterwards.
class ClassRecordTable {
public:
    static ClassRecordTable& instance();

    // A new record whose bases are the records of those names, which must
    // exist already (an unknown base name is a fault of the table).
    const ClassRecord& define(const char* name, std::initializer_list<const char*> bases);
    const ClassRecord* find(const std::string& name) const;

    // The record objects of the C++ type answer.
    void bindType(std::type_index type, const ClassRecord& record);
    const ClassRecord* recordOfType(std::type_index type) const;

private:
    ClassRecordTable();

    std::deque<ClassRecord> m_records;
    std::deque<std::vector<const ClassRecord*>> m_baseLists;
    std::unordered_map<std::string, const ClassRecord*> m_byName;
    std::unordered_map<std::type_index, const ClassRecord*> m_byType;
};

} // namespace Vantor
