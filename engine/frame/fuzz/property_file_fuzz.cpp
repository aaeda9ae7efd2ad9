// Feeds arbitrary bytes to the property-file reader, with and without the
// switches that change how elements are read.
#include "engine/frame/data/PropertyStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Vantor::PropertyStore store;
    store.setOtherElementsAsNodes(data[0] & 1);
    store.setCondenseWhiteSpace(data[0] & 2);
    store.setKeepComments(data[0] & 4);
    if (store.parseBuffer(bytes))
        store.clone();
    return 0;
}
