#include "oldengine/lang/Class.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace lang {
namespace {

// Records by name, the newest last. Records are static objects built before
// main in any order, so the table is made by the first one that registers
// (the pointer and the mutex need no construction) and goes with the last.
using ClassTable = std::map<std::string, std::vector<Class*>, std::less<>>;
ClassTable* g_classTable = nullptr;
std::mutex g_classTableMutex;

} // namespace

Class::Class(const String& name) : m_name(name)
{
    std::lock_guard<std::mutex> hold(g_classTableMutex);
    if (!g_classTable)
        g_classTable = new ClassTable;
    (*g_classTable)[m_name.c_str()].push_back(this);
}

Class::~Class()
{
    std::lock_guard<std::mutex> hold(g_classTableMutex);
    auto found = g_classTable->find(m_name.c_str());
    std::vector<Class*>& records = found->second;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (*it == this) {
            records.erase(std::next(it).base());
            break;
        }
    }
    if (records.empty())
        g_classTable->erase(found);
    if (g_classTable->empty()) {
        delete g_classTable;
        g_classTable = nullptr;
    }
}

Class* Class::forName(const String& name)
{
    std::lock_guard<std::mutex> hold(g_classTableMutex);
    if (!g_classTable)
        return nullptr;
    auto found = g_classTable->find(name.c_str());
    return found == g_classTable->end() ? nullptr : found->second.back();
}

bool Class::isInstanceOf(const char* className) const
{
    return isClassName(className, "Class") || Object::isInstanceOf(className);
}

} // namespace lang
