// Feeds arbitrary bytes to the reader of a location's round table, in every form: every
// input is a table or a refusal, never a crash.
#include "tools/larderart/RoundTable.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const larderart::TableForm form :
         {larderart::TableForm::Named, larderart::TableForm::Grouped, larderart::TableForm::Bonus}) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        try {
            const larderart::RoundTable table = larderart::RoundTable::read(in, 1, "fuzz", form);
            for (const larderart::RoundItem& item : table.items())
                (void)item.image.size();
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
