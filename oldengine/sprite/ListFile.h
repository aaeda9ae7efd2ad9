#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/String.h"

namespace sprite {

// Where a list file's four counted lists go, in the file's order: two lists
// of texts, a list of numbers and one more list of texts.
struct ListFileLists {
    lang::StringArray& first;
    lang::StringArray& second;
    lang::IntArray& numbers;
    lang::StringArray& strings;
};

// Reads the list file named: an item of the resource archive when the name
// begins with "+", else a file in folder. Each list is a count and that
// many values; ";" starts a comment and '"' quotes. A file that cannot be
// read, or a count out of range, is shown in a "Quillmarch Error" box and
// answers false; the lists read before it keep what they got.
bool readListFile(const lang::String& folder, const lang::String& name, const ListFileLists& lists);

} // namespace sprite
