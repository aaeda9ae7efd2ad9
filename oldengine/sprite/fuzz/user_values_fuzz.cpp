// The settings store over registry values of arbitrary type, size and
// content: the score lists, credits and font read at opening, then typed
// reads, large values and profile names.
#include "oldengine/sprite/User.h"
#include "platform/registry/RegistryKey.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Names with a backslash lie in a sub key: the last backslash parts the key path from the value
// name.
const char* const kNames[] = {"SCORE0",     "SCORENAME0", "SCOREMODE0", "LEVEL0",     "SCORESETTING0", "SCORE1",
                              "SCOREMODE1", "CREDITS",    "fontName",   "FULLSCREEN", "Debug",         "blob\\0",
                              "blob\\1",    "blob\\2",    "p\\level",   "..\\x"};

// Sends the configuration folder to a temporary one; the final 1 replaces a value the environment
// already has.
void setUp()
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "user_values_fuzz";
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.string().c_str(), 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The comma expression runs setUp once per process, before the first registry call below.
    static const bool ready = (setUp(), true);
    (void)ready;
    // Values left by the previous input would otherwise mix with this one's, so that a result
    // would depend on the order of inputs.
    platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch").deleteSubKey("Fuzz");
    const platform::RegistryKey key =
        platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Fuzz");
    // Records: name index, type, length, bytes.
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::string fullName = kNames[data[at] % std::size(kNames)];
        const int type = data[at + 1] % 3;
        // Clamped to the bytes left, so a record cannot read past the input: a length byte of 10
        // asks for 200 bytes, but with 50 bytes in all and at 0 it gets 47. Zero is allowed and
        // stores an empty value.
        const std::size_t length = std::min<std::size_t>(data[at + 2] * 20u, size - at - 3);
        const uint8_t* bytes = data + at + 3;
        at += 3 + length;
        // "p\level" becomes the value "level" in the sub key "p"; a name without a backslash goes
        // straight into the profile's key.
        const std::size_t cut = fullName.rfind('\\');
        const platform::RegistryKey target = cut == std::string::npos ? key : key.createSubKey(fullName.substr(0, cut));
        const std::string name = cut == std::string::npos ? fullName : fullName.substr(cut + 1);
        // A number takes its first four bytes, highest first, so 00 00 01 02 gives 258; with fewer
        // than four bytes the length itself is stored.
        if (type == 0)
            target.setValue(name, platform::RegistryValue::string(std::string(bytes, bytes + length)));
        else if (type == 1)
            target.setValue(name,
                            platform::RegistryValue::fromNumber(length >= 4 ? uint32_t(bytes[0]) << 24 | bytes[1] << 16
                                                                        | bytes[2] << 8 | bytes[3]
                                                                            : uint32_t(length)));
        else
            target.setValue(name, platform::RegistryValue::binary(std::vector<uint8_t>(bytes, bytes + length)));
    }

    sprite::User user;
    user.open("Fuzz");
    for (const char* name : kNames) {
        user.getInt(name, -5);
        user.getString(name, "default");
    }
    lang::ByteArray bytes;
    user.getLargeBinary("blob", bytes);
    lang::StringArray names;
    user.listSubKeys(names);
    // The listed strings are released by hand before the array on the stack goes.
    names.releaseElements();
    user.addScore("fuzz", "mode", 1, 77, 0);
    user.credits = 0;
    return 0;
}
