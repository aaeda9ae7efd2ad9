#pragma once
#include "games/nookery5/engine/RegistryBase.h"

#include <cstdint>

namespace Vantor {

// A registry value stored as a 32-bit number.
class RegistryInt : public RegistryBase {
public:
    RegistryInt(std::string path, std::int32_t number) : RegistryBase(std::move(path)), m_number(number) {}

    platform::RegistryValue value() const override
    {
        return platform::RegistryValue::fromNumber(static_cast<std::uint32_t>(m_number));
    }

private:
    std::int32_t m_number;
};

} // namespace Vantor
