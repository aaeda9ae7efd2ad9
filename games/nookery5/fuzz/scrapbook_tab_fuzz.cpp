// Feeds arbitrary bytes, as a layout gives a scrapbook tab its command, to
// the reading of the page it names, and checks that only a page of the book
// or none comes out.
#include "games/nookery5/scrapbook/ScrapbookRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string command(reinterpret_cast<const char*>(data), size);
    const int page = nookery5::scrapbookTabPage(command);
    if (page < 0 || page > 13)
        std::abort();
    return 0;
}
