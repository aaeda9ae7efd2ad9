// Feeds arbitrary bytes, one tag a line as the bonus round's data gives an
// item its tags (the first line also as its image name), and asks every
// question that reads numbers out of the tags.
#include "games/nookery6/rounds/FindableItem.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    Vantor::SmartPtr<nookery6::FindableItem> item(new nookery6::FindableItem(0, 0, nullptr));
    std::string tag;
    for (bool first = true; std::getline(lines, tag); first = false) {
        if (first)
            item->setImageName(tag);
        item->addTag(tag);
    }
    item->value();
    item->holeNumber();
    item->hasValueTag();
    item->hasCoinTag();
    for (int i = 0; i < item->tagCount(); ++i)
        item->tagTextAt(i).length();
    return 0;
}
