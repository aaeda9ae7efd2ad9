#pragma once
#include "games/nookery5/engine/RegistryBase.h"

namespace Vantor {

// A registry value stored as text.
class RegistryString : public RegistryBase {
public:
    RegistryString(std::string path, std::string text) : RegistryBase(std::move(path)), m_text(std::move(text)) {}

    platform::RegistryValue value() const override { return platform::RegistryValue::string(m_text); }

private:
    std::string m_text;
};

} // namespace Vantor
