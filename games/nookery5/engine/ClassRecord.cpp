/*
 * Decides kinship by walking the null-ended base lists of the records, and passes lookups by name
 * to the table.
 */
#include "games/nookery5/engine/ClassRecord.h"

#include "games/nookery5/engine/ClassRecordTable.h"

namespace Vantor {

bool ClassRecord::isKindOf(const ClassRecord* record, const ClassRecord* target)
{
    if (!record || !target)
        return false;
    if (record == target)
        return true;
    // From Switch to BaseObject the walk goes through Button, Sprite and GameNode.
    for (const ClassRecord* const* base = record->m_bases; *base; ++base)
        if (isKindOf(*base, target))
            return true;
    return false;
}

const ClassRecord* ClassRecord::find(const std::string& name) { return ClassRecordTable::instance().find(name); }

} // namespace Vantor
