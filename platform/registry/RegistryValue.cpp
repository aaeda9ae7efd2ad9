/*
 * Builds registry values, each factory leaving the type matched to the one field it fills, and
 * compares names under a single folding rule, so that equality, order and folded form agree on
 * which names are the same.
 */
#include "platform/registry/RegistryValue.h"

#include <algorithm>

namespace platform {
namespace {

// Letters beyond ASCII keep their bytes, so names that differ in the case of such a letter stay
// different names.
char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

RegistryValue RegistryValue::string(std::string_view text)
{
    RegistryValue value;
    value.text = std::string(text.substr(0, text.find('\0')));
    return value;
}

RegistryValue RegistryValue::fromNumber(std::uint32_t number)
{
    RegistryValue value;
    value.type = RegistryType::Number;
    value.number = number;
    return value;
}

RegistryValue RegistryValue::binary(std::vector<std::uint8_t> bytes)
{
    RegistryValue value;
    value.type = RegistryType::Binary;
    value.bytes = std::move(bytes);
    return value;
}

std::size_t RegistryValue::dataSize() const
{
    switch (type) {
    case RegistryType::String: return text.size() + 1;
    case RegistryType::Number: return sizeof(std::uint32_t);
    case RegistryType::Binary: return bytes.size();
    }
    return 0;
}

bool sameRegistryName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

std::string foldedRegistryName(std::string_view name)
{
    std::string result(name);
    std::transform(result.begin(), result.end(), result.begin(), folded);
    return result;
}

bool registryNameLess(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII also where char is signed.
        return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
    });
}

} // namespace platform
