#pragma once
#include "platform/registry/RegistryNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The text form of a registry tree, one file per hive. UTF-8, one item a line:
//
//   QMREG 1
//   "RootValue" number 7
//   key Software\Quillmarch\Games\nookery6
//   "fullscreen" string "boolean:true"
//   "CREDITS" number 500000
//   "progress" binary 00ff7a
//
// The first line names the format and its version. A "key" line names a key
// by its full path (names separated by backslashes); the value lines after
// it belong to that key, lines before the first key line to the top of the
// tree. Every key is written, so empty keys survive. A value line is the
// quoted value name, the type (string, number or binary) and the data: a
// quoted text, a decimal number from 0 to 4294967295, or pairs of hex digits
// (none for an empty value). In quoted texts \\ \" \n \r \t and \xHH stand
// for a backslash, a quote, the three control characters and any byte.
// Blank lines and lines starting with # are ignored. Numbers never depend on
// the locale.
std::string formatRegistryText(const RegistryNode& root);

// Keys of a file lie at most this deep: copying, comparing, writing and
// freeing a tree walk it recursively, and no game nests keys further.
constexpr std::size_t kMaxRegistryKeyDepth = 64;

// The tree of a registry text, or nothing when any line is malformed or
// names a key deeper than kMaxRegistryKeyDepth: a damaged file is never read
// in part.
std::optional<RegistryNode> parseRegistryText(std::string_view text);

} // namespace platform
