// Feeds arbitrary bytes to the registry text reader. Whatever it reads must
// come back the same, and whole, through the writer; and that text cut short
// anywhere before its last line feed must read as damaged (or whole, when
// only that line feed is gone) and hold nothing the whole text does not.
#include "platform/registry/RegistryText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Whether every key and value of part is in whole, with the same data.
bool holds(const platform::RegistryNode& whole, const platform::RegistryNode& part)
{
    for (const auto& [name, value] : part.values()) {
        const platform::RegistryValue* there = whole.value(name);
        if (!there || !(*there == value))
            return false;
    }
    for (const auto& child : part.children()) {
        const platform::RegistryNode* there = whole.child(child->name());
        if (!there || !holds(*there, *child))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Form = platform::RegistryText::Form;
    const platform::RegistryText read =
        platform::parseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = platform::formatRegistryText(read.tree);
    const platform::RegistryText again = platform::parseRegistryText(text);
    if (again.form != Form::Current || !(again.tree == read.tree))
        std::abort();

    const std::size_t at = size >= 2 ? (data[0] | data[1] << 8) % text.size() : 0;
    const platform::RegistryText cut = platform::parseRegistryText(std::string_view(text).substr(0, at));
    const Form expected = at == text.size() - 1 ? Form::Current : Form::Damaged;
    if (cut.form != expected || !holds(read.tree, cut.tree))
        std::abort();
    return 0;
}
