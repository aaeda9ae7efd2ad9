#include "platform/registry/RegistryText.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kHeader = "QMREG 2";
constexpr std::string_view kFirstHeader = "QMREG 1";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kKeyWord = "key ";
constexpr char kHex[] = "0123456789abcdef";

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendValue(std::string& out, const std::string& name, const RegistryValue& value)
{
    appendQuoted(out, name);
    switch (value.type) {
    case RegistryType::String:
        out += " string ";
        appendQuoted(out, value.text);
        break;
    case RegistryType::Number: {
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, value.number).ptr;
        out += " number ";
        out.append(digits, end);
        break;
    }
    case RegistryType::Binary:
        out += value.bytes.empty() ? " binary" : " binary ";
        for (std::uint8_t byte : value.bytes) {
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        break;
    }
    out += '\n';
}

void appendKey(std::string& out, const RegistryNode& node, const std::string& path)
{
    out += "key ";
    out += path;
    out += '\n';
    for (const auto& [name, value] : node.values())
        appendValue(out, name, value);
    for (const auto& child : node.children())
        appendKey(out, *child, path + '\\' + child->name());
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at the front of line and removes it from line.
std::optional<std::string> takeQuoted(std::string_view& line)
{
    if (line.empty() || line.front() != '"')
        return std::nullopt;
    std::string text;
    std::size_t i = 1;
    while (i < line.size() && line[i] != '"') {
        char c = line[i++];
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i >= line.size())
            return std::nullopt;
        char escape = line[i++];
        switch (escape) {
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            int high = i + 1 < line.size() ? hexDigit(line[i]) : -1;
            int low = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    if (i >= line.size())
        return std::nullopt;
    line.remove_prefix(i + 1);
    return text;
}

bool takeWord(std::string_view& line, std::string_view word)
{
    if (line.substr(0, word.size()) != word)
        return false;
    line.remove_prefix(word.size());
    return true;
}

std::optional<RegistryValue> parseData(std::string_view line)
{
    if (takeWord(line, " string ")) {
        auto text = takeQuoted(line);
        if (!text || !line.empty() || text->find('\0') != std::string::npos)
            return std::nullopt;
        return RegistryValue::string(*text);
    }
    if (takeWord(line, " number ")) {
        std::uint32_t number = 0;
        auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
        if (error != std::errc() || end != line.data() + line.size() || line.empty())
            return std::nullopt;
        return RegistryValue::fromNumber(number);
    }
    if (takeWord(line, " binary")) {
        if (!line.empty() && !takeWord(line, " "))
            return std::nullopt;
        if (line.size() % 2 != 0)
            return std::nullopt;
        std::vector<std::uint8_t> bytes;
        bytes.reserve(line.size() / 2);
        for (std::size_t i = 0; i < line.size(); i += 2) {
            int high = hexDigit(line[i]);
            int low = hexDigit(line[i + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        return RegistryValue::binary(std::move(bytes));
    }
    return std::nullopt;
}

// One key's lines: its path (empty for the top of the tree) and its values,
// put into the tree only once they are known to be whole.
struct RegistryTextBlock {
    std::vector<std::string> path;
    std::vector<RegistryNode::Entry> values;

    void addTo(RegistryNode& root)
    {
        RegistryNode* node = &root;
        for (const std::string& name : path)
            node = &node->ensureChild(name);
        node->setValues(std::move(values));
    }
};

// Puts the whole blocks into the tree in key order, so that every new key
// lands after its siblings: a file may hold very many keys, and placing each
// in turn among the keys already there would take time in the square of
// their number. Blocks of one key keep their order, so its values stay in
// the order the file gives them.
RegistryText withTree(RegistryText result, std::vector<RegistryTextBlock>& whole)
{
    std::stable_sort(whole.begin(), whole.end(), [](const RegistryTextBlock& a, const RegistryTextBlock& b) {
        return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end(),
                                            registryNameLess);
    });
    for (RegistryTextBlock& block : whole)
        block.addTo(result.tree);
    return result;
}

// A value line: the quoted name and the data.
std::optional<RegistryNode::Entry> parseValueLine(std::string_view line)
{
    auto name = takeQuoted(line);
    if (!name)
        return std::nullopt;
    auto value = parseData(line);
    if (!value)
        return std::nullopt;
    return RegistryNode::Entry(std::move(*name), std::move(*value));
}

// Whether a damaged or cut line is where a key line or the end begins, which
// closes the key before it whole. A cut line may hold only the first
// letters of either.
bool beginsKeyOrEnd(std::string_view line, bool cut)
{
    if (line.starts_with(kKeyWord))
        return true;
    return cut && !line.empty() && (kKeyWord.starts_with(line) || kEnd.starts_with(line));
}

} // namespace

std::string formatRegistryText(const RegistryNode& root)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [name, value] : root.values())
        appendValue(out, name, value);
    for (const auto& child : root.children())
        appendKey(out, *child, child->name());
    out += kEnd;
    out += '\n';
    return out;
}

RegistryText parseRegistryText(std::string_view text)
{
    RegistryText result;
    RegistryTextBlock block;
    std::vector<RegistryTextBlock> whole;
    bool headerSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const bool cut = end == std::string_view::npos;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(cut ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headerSeen) {
            if (cut || (line != kHeader && line != kFirstHeader))
                return withTree(std::move(result), whole);
            headerSeen = true;
            result.form = line == kHeader ? RegistryText::Form::Current : RegistryText::Form::First;
            continue;
        }
        if (result.form == RegistryText::Form::Current && line == kEnd) {
            whole.push_back(std::move(block));
            if (text.find_first_not_of("\r\n") != std::string_view::npos)
                result.form = RegistryText::Form::Damaged; // more than blank lines after the end
            return withTree(std::move(result), whole);
        }
        // Our writer ends every line, so a last line without its line feed
        // was cut, even where it would parse.
        if (!cut) {
            if (line.empty() || line.front() == '#')
                continue;
            if (line.starts_with(kKeyWord)) {
                auto names = splitRegistryPath(line.substr(kKeyWord.size()));
                if (names && !names->empty() && names->size() <= kMaxRegistryKeyDepth) {
                    whole.push_back(std::move(block));
                    block = {std::move(*names), {}};
                    continue;
                }
            } else if (auto entry = parseValueLine(line)) {
                block.values.push_back(std::move(*entry));
                continue;
            }
        }
        if (beginsKeyOrEnd(line, cut))
            whole.push_back(std::move(block));
        result.form = RegistryText::Form::Damaged;
        return withTree(std::move(result), whole);
    }
    if (result.form == RegistryText::Form::First)
        whole.push_back(std::move(block));
    else
        result.form = RegistryText::Form::Damaged; // no end: cut at a line's end
    return withTree(std::move(result), whole);
}

} // namespace platform
