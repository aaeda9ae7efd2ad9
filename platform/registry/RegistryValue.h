#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryType : std::uint8_t { String, Number, Binary };

// One typed value of a registry key: a text, a 32-bit number or bytes.
struct RegistryValue {
    RegistryType type = RegistryType::String;
    std::string text; // String: UTF-8, never holds a zero byte
    std::uint32_t number = 0; // Number
    std::vector<std::uint8_t> bytes; // Binary

    // A text is cut at its first zero byte: readers of the value stop there anyway.
    static RegistryValue string(std::string_view text);
    static RegistryValue fromNumber(std::uint32_t number);
    static RegistryValue binary(std::vector<std::uint8_t> bytes);

    // The size a reader must make room for: a text counts its terminating
    // zero, a number four bytes.
    std::size_t dataSize() const;

    bool operator==(const RegistryValue&) const = default;
};

// Key and value names are compared without regard to ASCII case.
bool sameRegistryName(std::string_view a, std::string_view b);
bool registryNameLess(std::string_view a, std::string_view b);
// The form that names the same without case have in common.
std::string foldedRegistryName(std::string_view name);

} // namespace platform
