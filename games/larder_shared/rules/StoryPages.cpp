/*
 * Looks a story picture up by name in the global archive; a name without the leading "+" counts as
 * present unasked.
 */
#include "games/larder_shared/rules/StoryPages.h"

#include "oldengine/lang/ResourceFile.h"

namespace larder_shared {

bool StoryPages::inArchive(const lang::String& name)
{
    if (!name.startsWith("+"))
        return true;
    lang::ResourceFile* archive = lang::ResourceFile::getGlobal();
    lang::ResourceItem* item = archive ? archive->getItem(name.substring(1), false) : nullptr;
    if (!item)
        return false;
    // The item only proved the picture exists.
    item->release();
    return true;
}

} // namespace larder_shared
