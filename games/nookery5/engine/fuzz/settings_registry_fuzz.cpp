// The settings store reading whatever the user's registry key holds: names
// and values of any type, length and content, one run's worth per input.
#include "games/nookery5/engine/GameSettingsFields.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "platform/registry/RegistryKey.h"
#include "testing/TempHome.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static testing_support::TempHome home;
    const std::string key = "Software\\Quillmarch\\fuzz";
    platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch").deleteSubKey("fuzz");
    platform::RegistryKey values = platform::RegistryKey::create(platform::RegistryHive::CurrentUser, key);
    // Records: type byte, name length byte, value length byte, name, value.
    std::size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t type = data[at] % 3;
        const std::size_t nameLength = data[at + 1];
        const std::size_t valueLength = data[at + 2] * 2u;
        at += 3;
        if (at + nameLength + valueLength > size)
            break;
        const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        const std::string text(reinterpret_cast<const char*>(data + at + nameLength), valueLength);
        at += nameLength + valueLength;
        platform::RegistryValue value = type == 0 ? platform::RegistryValue::string(text)
            : type == 1
            ? platform::RegistryValue::fromNumber(text.empty() ? 0u : static_cast<uint8_t>(text[0]) * 16777619u)
            : platform::RegistryValue::binary({text.begin(), text.end()});
        values.setValue(name, value);
    }
    Vantor::SettingsManager store(std::make_unique<Vantor::GameSettingsFields>(), "fuzz");
    store.save();
    return 0;
}
