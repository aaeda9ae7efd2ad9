#pragma once
#include "games/nookery5/engine/ClassRecord.h"
#include "games/nookery5/engine/ClassRecordTable.h"

#include <string>
#include <typeinfo>

namespace Vantor {

class GameNode;

// What every object of the game answers about its class: its record (null
// for a type no record was bound to), the sub-object that implements an
// interface named by its record, and its text forms.
template <class T>
const ClassRecord* classRecord(const T& object)
{
    return ClassRecordTable::instance().recordOfType(typeid(object));
}

template <class T>
bool isKindOf(const T& object, const char* className)
{
    return ClassRecord::isKindOf(classRecord(object), ClassRecord::find(className));
}

// "iInputListener", "iGuiMethod", "GraphicsSettings" and "iHitMask" of a node that
// implements them; null for any other record and for a node without it.
void* getInterface(GameNode& node, const ClassRecord* record);

// "<record name>: <address in hexadecimal>; " and the same without "; ".
std::string toShortString(const ClassRecord* record, const void* address);
std::string toString(const ClassRecord* record, const void* address);

template <class T>
std::string toString(const T& object)
{
    return toString(classRecord(object), &object);
}

} // namespace Vantor
