/*
 * Maps a class record to the matching interface of a node and prints records with addresses.
 * Records are compared by address, so the record passed in must be the very one the lookup by name
 * returns.
 */
#include "games/nookery5/engine/ObjectRecords.h"

#include "engine/frame/input/iInputListener.h"
#include "engine/media/GraphicsSettings.h"
#include "engine/media/image/iHitMask.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/iGuiMethod.h"

#include <cstdio>

namespace Vantor {

void* getInterface(GameNode& node, const ClassRecord* record)
{
    if (!record)
        return nullptr;
    // The pointer may differ from the node's own address, so the caller must cast it back to
    // exactly this interface.
    if (record == ClassRecord::find("iInputListener"))
        return dynamic_cast<iInputListener*>(&node);
    if (record == ClassRecord::find("iGuiMethod"))
        return dynamic_cast<iGuiMethod*>(&node);
    if (record == ClassRecord::find("GraphicsSettings"))
        return dynamic_cast<GraphicsSettings*>(&node);
    if (record == ClassRecord::find("iHitMask"))
        return dynamic_cast<iHitMask*>(&node);
    return nullptr;
}

std::string toShortString(const ClassRecord* record, const void* address)
{
    char text[64];
    std::snprintf(text, sizeof text, "%p", address);
    // An object without a record is printed under the name "BaseObject".
    return std::string(record ? record->name() : "BaseObject") + ": " + text;
}

std::string toString(const ClassRecord* record, const void* address) { return toShortString(record, address) + "; "; }

} // namespace Vantor
