/*
 * Keeps a player's settings, credits and high scores in the current user's registry key. Single
 * values pass through read and write, which use place to turn a name with backslashes into a
 * subkey and a value name. A write that fails is remembered in m_unsaved or m_unsavedLarge and
 * reported through saved, so later reads in the same run still see it. Score lists live in memory
 * as one vector per list name and are stored as one run of numbered rows. open must come first,
 * since it sets the key path and loads credits and scores.
 */
#include "oldengine/sprite/User.h"

#include "oldengine/lang/AnsiCodePage.h"
#include "oldengine/lang/TextFunctions.h"
#include "oldengine/sprite/SaveFailureListener.h"
#include "oldengine/sprite/ScoreObject.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/Font.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DamagedDataNotice.h"
#include "platform/system/DebugLog.h"

#include <cstdio>
#include <vector>

namespace sprite {
namespace {

using platform::RegistryType;
using platform::RegistryValue;

const char* const kRoot = "Software\\Quillmarch\\";

// The game's strings are in the ANSI code page and the registry layer's in UTF-8, so names and
// texts are converted at this border.
std::string utf8(const lang::String& text) { return lang::ansiToUtf8(text); }

lang::String ansi(const std::string& text) { return lang::utf8ToAnsi(text.data(), int32_t(text.size())); }

// The bytes a Win32 reader of the value gets: a text in the code page with
// its terminating zero, a number's four bytes, or the bytes themselves.
std::vector<uint8_t> dataOf(const RegistryValue& value)
{
    switch (value.type) {
    case RegistryType::String: {
        const lang::String text = ansi(value.text);
        std::vector<uint8_t> bytes(text.c_str(), text.c_str() + text.length());
        // The terminating zero counts towards the size, and so towards the length limits in getInt
        // and getString.
        bytes.push_back(0);
        return bytes;
    }
    case RegistryType::Number:
        return {uint8_t(value.number), uint8_t(value.number >> 8), uint8_t(value.number >> 16),
                uint8_t(value.number >> 24)};
    default: return value.bytes;
    }
}

bool isDotsOnly(const std::string& name) { return !name.empty() && name.find_first_not_of('.') == std::string::npos; }

// A path component made only of dots is escaped, whoever built the path.
std::string safeComponent(std::string name)
{
    if (!isDotsOnly(name))
        return name;
    std::string escaped;
    // The name holds nothing but dots here, so one escape per character is enough: ".." becomes
    // "%2E%2E" and cannot be taken for a step up the path.
    for (size_t i = 0; i < name.size(); ++i)
        escaped += "%2E";
    return escaped;
}

std::string safePath(const std::string& path)
{
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t cut = path.find('\\', start);
        // Components are checked one by one and the backslashes kept, so "a\..\b" becomes
        // "a\%2E%2E\b".
        out += safeComponent(path.substr(start, cut == std::string::npos ? cut : cut - start));
        if (cut == std::string::npos)
            return out;
        out += '\\';
        start = cut + 1;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes keyName.
lang::String unescapeKeyName(const lang::String& text)
{
    lang::String out;
    const char* s = text.c_str();
    for (int32_t i = 0; i < text.length(); ++i) {
        // An escape needs two hex digits after the percent sign; a cut-off or malformed one is
        // copied as it stands. "%5C" gives 5 * 16 + 12 = 92, the backslash. The second digit is
        // read only when the first was valid, which also proves it lies inside the text.
        const int high = s[i] == '%' && i + 2 < text.length() ? hexValue(s[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(s[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            out.append(char(high * 16 + low));
            i += 2;
        } else {
            out.append(s[i]);
        }
    }
    return out;
}

using lang::withNumber;

} // namespace

User::User() { m_scoreLists.setStringKeys(true); }

User::~User()
{
    if (credits != 0)
        setInt("CREDITS", credits);
}

bool User::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "User") || Object::isInstanceOf(className);
}

lang::String User::keyName(const lang::String& text)
{
    const bool dots = isDotsOnly(text.c_str());
    lang::String out;
    for (int32_t i = 0; i < text.length(); ++i) {
        // Unsigned, so that letters above 0x7F are not negative and mistaken for control
        // characters below 0x20.
        const auto c = static_cast<unsigned char>(text.c_str()[i]);
        // The backslash would split the name into two keys, and the percent sign is escaped so
        // that unescapeKeyName can undo the result exactly. Dots are escaped only in a name made
        // of nothing else: "a.b" stays, ".." becomes "%2E%2E", and "50%" becomes "50%25".
        if (c == '\\' || c == '%' || c < 0x20 || c == 0x7F || (dots && c == '.')) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out.append(escape);
        } else {
            out.append(char(c));
        }
    }
    return out;
}

void User::open(const lang::String& registryName)
{
    // The path is kept apart from the key so that haveKey can try again later if creating the key
    // fails now.
    m_keyPath = kRoot + safePath(utf8(registryName));
    m_key = platform::RegistryKey::create(platform::RegistryHive::CurrentUser, m_keyPath);
    credits = getInt("CREDITS", 0);
    loadScores();
    // What the settings' own reading found damaged.
    for (std::string message = platform::DamagedDataNotice::take(); !message.empty();
         message = platform::DamagedDataNotice::take())
        tellDamaged(message);
    const lang::String face = getString("fontName", "");
    if (!face.isEmpty())
        window::Font::setDefaultFontName(face);
}

void User::reportDamaged(const lang::String& what, const lang::String& keptAs)
{
    tellDamaged(platform::DamagedDataNotice::messageFor(utf8(what), utf8(keptAs)));
}

void User::tellDamaged(const std::string& message)
{
    platform::debugLog(message);
    if (m_saveFailures)
        m_saveFailures->showDamagedData(ansi(message));
}

bool User::haveKey()
{
    // An empty path means open has not run, so there is nothing to create and the answer is false.
    if (!m_key && !m_keyPath.empty())
        m_key = platform::RegistryKey::create(platform::RegistryHive::CurrentUser, m_keyPath);
    return bool(m_key);
}

bool User::saved(bool ok, const lang::String& name)
{
    if (ok)
        return true;
    const std::string what = "\"" + utf8(name) + "\"";
    // A failure while closing is logged only, and leaves the telling to a
    // later failure of a later run.
    if (window::process::isShuttingDown()) {
        platform::debugLog("Could not save " + what + " while closing: " + platform::lastWriteError());
        return false;
    }
    // report stands first in the condition, so m_notice hears of the failure even when no listener
    // is set.
    if (m_notice.report(what, platform::lastWriteError()) && m_saveFailures)
        m_saveFailures->showSaveFailure(platform::SaveFailureNotice::messageFor(platform::lastWriteError()).c_str());
    return false;
}

std::optional<User::Place> User::place(const lang::String& name, bool create)
{
    if (!haveKey())
        return std::nullopt;
    const std::string text = utf8(name);
    // The part after the last backslash is the value's name, the rest a subkey path: "A\B\SCORE0"
    // means value SCORE0 in subkey A\B. Without a backslash the value lies in the main key. Dots
    // are escaped in the path but not in the value name.
    const size_t cut = text.rfind('\\');
    if (cut == std::string::npos)
        return Place{m_key, text};
    const std::string path = safePath(text.substr(0, cut));
    platform::RegistryKey key = create ? m_key.createSubKey(path) : m_key.openSubKey(path);
    if (!key)
        return std::nullopt;
    return Place{key, text.substr(cut + 1)};
}

std::optional<RegistryValue> User::read(const lang::String& name)
{
    // A kept entry wins over the registry, which still holds the older state. Its inner optional
    // is empty when a removal failed, and the value then reads as missing.
    if (const auto kept = m_unsaved.find(utf8(name)))
        return *kept;
    auto at = place(name, true);
    return at ? at->key.value(at->valueName) : std::nullopt;
}

bool User::write(const lang::String& name, const RegistryValue& value)
{
    auto at = place(name, true);
    const bool stored = at && at->key.setValue(at->valueName, value) == platform::RegistryStatus::Ok;
    // Noted before saved reports anything, so a listener that reads the value back already gets
    // the new one. Having no place to write counts as not stored.
    m_unsaved.note(utf8(name), value, stored);
    return saved(stored, name);
}

int32_t User::getInt(const lang::String& name, int32_t defaultValue)
{
    const auto value = read(name);
    // The limit includes a text's terminating zero. Data of other types than number or text falls
    // through to the default as well.
    if (!value || dataOf(*value).size() > size_t(kLongestNumberText))
        return defaultValue;
    // setInt stores the bits unsigned, so -1 is kept as 4294967295 and comes back here as -1.
    if (value->type == RegistryType::Number)
        return int32_t(value->number);
    if (value->type == RegistryType::String)
        return lang::parseLong(ansi(value->text).c_str());
    return defaultValue;
}

bool User::setInt(const lang::String& name, int32_t value)
{
    return write(name, RegistryValue::fromNumber(uint32_t(value)));
}

lang::String User::getString(const lang::String& name, const lang::String& defaultValue)
{
    const auto value = read(name);
    if (!value)
        return defaultValue;
    // Types are not checked: the number 65 has the bytes 65, 0, 0, 0 and reads as "A".
    const std::vector<uint8_t> bytes = dataOf(*value);
    if (bytes.size() > size_t(kLongestString))
        return defaultValue;
    // The text ends at its first zero byte, or with the data.
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0)
        ++length;
    return lang::String(reinterpret_cast<const char*>(bytes.data()), 0, int32_t(length));
}

bool User::setString(const lang::String& name, const lang::String& text)
{
    return write(name, RegistryValue::string(utf8(text)));
}

bool User::deleteValue(const lang::String& name)
{
    auto at = place(name, false);
    // A plain value is tried first, then a subkey of that name, which is where setLargeBinary puts
    // its parts. A name that exists as neither gives false too, which is why the result is
    // returned without going through saved.
    const bool removed = at
        && (at->key.deleteValue(at->valueName) == platform::RegistryStatus::Ok
            || at->key.deleteSubKey(safeComponent(at->valueName)) == platform::RegistryStatus::Ok);
    // Not removed, it reads as removed all the same for the run.
    m_unsaved.note(utf8(name), std::nullopt, removed);
    m_unsavedLarge.note(utf8(name), std::nullopt, removed);
    return removed;
}

bool User::setBinary(const lang::String& name, const lang::ByteArray& bytes)
{
    return write(name, RegistryValue::binary(std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.length())));
}

bool User::setLargeBinary(const lang::String& name, const lang::ByteArray& bytes)
{
    const std::vector<uint8_t> whole(bytes.data(), bytes.data() + bytes.length());
    // Adding a last component makes place treat the whole name as a subkey path, so at->key is the
    // subkey that receives the parts.
    auto at = place(name + "\\0", true);
    if (!at) {
        m_unsavedLarge.note(utf8(name), whole, false);
        return saved(false, name);
    }
    std::vector<platform::RegistryKey::Entry> parts;
    for (int32_t offset = 0, part = 0; offset < bytes.length(); offset += kPartSize, ++part) {
        // The last part takes the remainder: two full parts and one byte over give parts 0, 1 and
        // 2, the last one byte long.
        const int32_t size = std::min(kPartSize, bytes.length() - offset);
        parts.push_back(
            {std::to_string(part),
             RegistryValue::binary(std::vector<uint8_t>(bytes.data() + offset, bytes.data() + offset + size))});
    }
    // Parts of an earlier, longer value must not stay behind, because getLargeBinary joins numbers
    // until one is missing. Hence replaceValues and not setValues as for the scores.
    const bool stored = at->key.replaceValues(parts) == platform::RegistryStatus::Ok;
    m_unsavedLarge.note(utf8(name), whole, stored);
    return saved(stored, name);
}

bool User::getBinary(const lang::String& name, lang::ByteArray& bytes)
{
    const auto value = read(name);
    if (!value)
        return false;
    const std::vector<uint8_t> data = dataOf(*value);
    bytes.setLength(int32_t(data.size()));
    std::copy(data.begin(), data.end(), bytes.data());
    return true;
}

bool User::getLargeBinary(const lang::String& name, lang::ByteArray& bytes)
{
    if (const auto kept = m_unsavedLarge.find(utf8(name))) {
        // An empty inner value means a removal that was not stored, so the data counts as gone.
        if (!*kept)
            return false;
        bytes.setLength(int32_t((*kept)->size()));
        std::copy((*kept)->begin(), (*kept)->end(), bytes.data());
        return true;
    }
    auto at = place(name + "\\0", false);
    if (!at)
        return false;
    std::vector<uint8_t> joined;
    int32_t part = 0;
    for (;; ++part) {
        const auto value = at->key.value(std::to_string(part));
        if (!value)
            break;
        const std::vector<uint8_t> data = dataOf(*value);
        joined.insert(joined.end(), data.begin(), data.end());
    }
    // Without part 0 there is no data, and the caller's array is left as it was. An empty array,
    // stored as no parts, reads back this way too.
    if (part == 0)
        return false;
    bytes.setLength(int32_t(joined.size()));
    std::copy(joined.begin(), joined.end(), bytes.data());
    return true;
}

void User::listSubKeys(lang::StringArray& names)
{
    const std::vector<std::string> keys = m_key ? m_key.subKeyNames() : std::vector<std::string>{};
    names.setLength(int32_t(keys.size()));
    // keyName works on code page text before it becomes UTF-8, so the way back converts first and
    // unescapes second.
    for (size_t i = 0; i < keys.size(); ++i)
        names.set(int32_t(i), new lang::String(unescapeKeyName(ansi(keys[i]))));
}

void User::setPrefix(const lang::String& text)
{
    // Scores already in memory are not reloaded. The prefix must be set before open for open to
    // load the scores under it.
    prefix = text;
    if (!prefix.endsWith("\\"))
        prefix.append('\\');
}

util::Vector* User::scoreList(const lang::String& list) { return static_cast<util::Vector*>(m_scoreLists.get(list)); }

void User::loadScores()
{
    m_scoreLists.clear();
    int32_t i = 0;
    for (;; ++i) {
        // Rows are read until the first missing one, so they must be numbered without gaps. A
        // stored score of -1 ends the reading as well.
        const int32_t score = getInt(prefix + withNumber("SCORE", i), -1);
        if (score == -1)
            break;
        const lang::String player = getString(prefix + withNumber("SCORENAME", i), "");
        const lang::String list = getString(prefix + withNumber("SCOREMODE", i), "");
        const int32_t setting = getInt(prefix + withNumber("SCORESETTING", i), 0);
        const int32_t level = getInt(prefix + withNumber("LEVEL", i), 0);
        util::Vector* entries = scoreList(list);
        if (!entries) {
            entries = new util::Vector;
            m_scoreLists.put(list, entries);
            // The table holds the list by now, so the creating reference can go while entries
            // stays usable below.
            entries->release();
        }
        auto* entry = new ScoreObject(player, score, level, setting);
        entries->addElement(entry);
        entry->release();
    }
    scoreCount = i;
}

int32_t User::addScore(const lang::String& player, const lang::String& list, int32_t level, int32_t score,
                       int32_t setting)
{
    util::Vector* entries = scoreList(list);
    if (!entries) {
        entries = new util::Vector;
        m_scoreLists.put(list, entries);
        entries->release();
    }
    int32_t index = 0;
    // Expects the list sorted from high to low. Equal scores keep their age order: 200 added to
    // 300, 200, 100 lands at index 2, behind the older 200.
    while (index < entries->count() && static_cast<ScoreObject*>(entries->elementAt(index))->score >= score)
        ++index;
    // A score below a full list is refused with nothing written. One that fits higher up pushes
    // the tail past kListLength, where writeScores leaves it out although memory still holds it.
    if (index == entries->count() && index >= kListLength)
        return -1;
    auto* entry = new ScoreObject(player, score, level, setting);
    entries->insertElementAt(entry, index);
    entry->release();
    writeScores();
    return index;
}

int32_t User::addScore(const lang::String& player, int32_t level, int32_t score, int32_t setting)
{
    return addScore(player, lang::String(), level, score, setting);
}

ScoreObject* User::scoreAt(const lang::String& list, int32_t index)
{
    // The entry still belongs to the list: no reference is added, so the pointer is good only
    // while the entry stays there.
    util::Vector* entries = scoreList(list);
    if (!entries || index < 0 || index >= entries->count())
        return nullptr;
    return static_cast<ScoreObject*>(entries->elementAt(index));
}

lang::String User::getScoreName(const lang::String& list, int32_t index)
{
    ScoreObject* entry = scoreAt(list, index);
    return entry ? entry->name : lang::String();
}

lang::String User::getScoreName(int32_t index) { return getScoreName(lang::String(), index); }

int32_t User::getScoreLevel(const lang::String& list, int32_t index)
{
    ScoreObject* entry = scoreAt(list, index);
    return entry ? entry->level : 0;
}

int32_t User::getScoreLevel(int32_t index) { return getScoreLevel(lang::String(), index); }

int32_t User::getScore(const lang::String& list, int32_t index)
{
    ScoreObject* entry = scoreAt(list, index);
    return entry ? entry->score : -1;
}

int32_t User::getScore(int32_t index) { return getScore(lang::String(), index); }

int32_t User::getScoreSetting(const lang::String& list, int32_t index)
{
    ScoreObject* entry = scoreAt(list, index);
    return entry ? entry->setting : 0;
}

void User::writeScores()
{
    // Used to reach the key the prefix points to; the value name in it is not needed, as the rows
    // bring their own.
    auto at = place(prefix + "SCORE", true);
    if (!at) {
        saved(false, prefix + "SCORE");
        return;
    }
    std::vector<platform::RegistryKey::Entry> values;
    int32_t n = 0;
    util::Hashtable::HTEnum* lists = m_scoreLists.keys();
    while (lists->hasMoreElements()) {
        auto* list = static_cast<lang::String*>(lists->nextElement());
        util::Vector* entries = scoreList(*list);
        // n runs on across the lists, which keeps the rows free of gaps for loadScores. Lists of
        // 10 and 3 entries fill rows 0 to 12 and leave scoreCount at 13.
        for (int32_t i = 0; entries && i < entries->count() && i < kListLength; ++i, ++n) {
            auto* entry = static_cast<ScoreObject*>(entries->elementAt(i));
            values.push_back({utf8(withNumber("SCORENAME", n)), RegistryValue::string(utf8(entry->name))});
            values.push_back({utf8(withNumber("SCOREMODE", n)), RegistryValue::string(utf8(*list))});
            values.push_back({utf8(withNumber("SCORE", n)), RegistryValue::fromNumber(uint32_t(entry->score))});
            values.push_back({utf8(withNumber("LEVEL", n)), RegistryValue::fromNumber(uint32_t(entry->level))});
            values.push_back(
                {utf8(withNumber("SCORESETTING", n)), RegistryValue::fromNumber(uint32_t(entry->setting))});
        }
    }
    lists->release();
    // One write for every list, so a reader never sees half a table.
    saved(at->key.setValues(values) == platform::RegistryStatus::Ok, prefix + "SCORE");
    scoreCount = n;
}

void User::deleteScoreValues()
{
    for (int32_t i = 0; i < scoreCount; ++i)
        for (const char* base : {"SCORE", "SCORENAME", "SCOREMODE", "LEVEL", "SCORESETTING"})
            deleteValue(prefix + withNumber(base, i));
}

void User::removeScoreList(const lang::String& list)
{
    if (!scoreList(list))
        return;
    // The old rows must go while scoreCount still counts them, since writeScores overwrites rows
    // but deletes none. Going from 13 rows to 10 without this, rows 10 to 12 would come back at
    // the next load.
    m_scoreLists.remove(list);
    deleteScoreValues();
    writeScores();
}

void User::clearScores()
{
    // Has to run before scoreCount is cleared, as it deletes that many rows.
    deleteScoreValues();
    m_scoreLists.clear();
    scoreCount = 0;
}

int32_t User::getCredits()
{
    // Zero stands for not set: open reads a missing value as 0, and the first call here turns it
    // into the starting amount.
    if (credits == 0)
        credits = kStartingCredits;
    return credits;
}

} // namespace sprite
