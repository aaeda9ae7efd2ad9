#pragma once
#include "platform/registry/RegistryNode.h"

#include <string>
#include <string_view>

namespace platform {

// The text form of a registry tree, one file per hive. UTF-8, one item a line:
//
//   QMREG 2
//   "RootValue" number 7
//   key Software\Quillmarch\Games\nookery6
//   "fullscreen" string "boolean:true"
//   "CREDITS" number 500000
//   "progress" binary 00ff7a
//   end
//
// The first line names the format and its version; the line "end" closes
// the file, so that a file cut short is told from a whole one. A "key" line
// names a key by its full path (names separated by backslashes); the value
// lines after it belong to that key, lines before the first key line to the
// top of the tree. Every key is written, so empty keys survive. A value line
// is the quoted value name, the type (string, number or binary) and the
// data: a quoted text, a decimal number from 0 to 4294967295, or pairs of
// hex digits (none for an empty value). In quoted texts \\ \" \n \r \t and
// \xHH stand for a backslash, a quote, the three control characters and any
// byte. Blank lines and lines starting with # are ignored. Numbers never
// depend on the locale. The first version of the format ("QMREG 1") had no
// "end" line; it is still read.
std::string formatRegistryText(const RegistryNode& root);

// Keys lie at most this deep, in a file and in the hive alike (no deeper key
// is read or made): copying, comparing, writing and freeing a tree walk it
// recursively, and no game nests keys further.
constexpr std::size_t kMaxRegistryKeyDepth = 64;

// What a registry text holds, and whether that is all it was written with.
struct RegistryText {
    enum class Form {
        Current, // this version, whole
        First, // the first version, whole as far as a text without an end can tell
        Damaged, // cut short, malformed, nested too deep or of an unknown version
    };
    Form form = Form::Damaged;
    // Every key and value of a whole text. Of a damaged one, what lies before
    // the damage in whole keys: a key's lines count once the next key line or
    // the end has begun, since a key cut short (such as a large value split
    // into parts) would pass for a whole one with fewer values.
    RegistryNode tree;
};

RegistryText parseRegistryText(std::string_view text);

} // namespace platform
