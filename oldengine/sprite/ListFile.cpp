/*
 * Reads four counted lists from one token stream into lists the caller owns. The values carry no
 * labels, so the order of the reads in readListFile is the file format itself. Failures travel as
 * exceptions to a single handler, which shows the message, and the clean-up after it serves both
 * outcomes.
 */
#include "oldengine/sprite/ListFile.h"

#include "oldengine/io/ByteArrayInputStream.h"
#include "oldengine/io/FileInputStream.h"
#include "oldengine/io/StreamTokenizer.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/TextFunctions.h"
#include "platform/system/MessageBox.h"

namespace sprite {
namespace {

// The longest list a list file may announce.
constexpr int32_t kLongestList = 100000;

int32_t readListNumber(io::StreamTokenizer& tokenizer)
{
    // The token is used up even when it is not a number, and counts as 0; a missing count
    // therefore gives an empty list.
    return tokenizer.nextToken() == io::StreamTokenizer::TT_NUMBER ? lang::truncateToInt32(tokenizer.nval) : 0;
}

lang::String readListString(io::StreamTokenizer& tokenizer)
{
    // With number parsing on, an unquoted number arrives in nval and not in sval, so it is turned
    // back into text here.
    if (tokenizer.nextToken() == io::StreamTokenizer::TT_NUMBER)
        return lang::String(tokenizer.nval);
    return tokenizer.sval;
}

// A count is checked before it sizes a list.
int32_t readListCount(io::StreamTokenizer& tokenizer, const lang::String& name)
{
    const int32_t count = readListNumber(tokenizer);
    if (count < 0 || count > kLongestList)
        throw new lang::Exception(lang::String("Bad list length in ") + name);
    return count;
}

void readListStrings(io::StreamTokenizer& tokenizer, const lang::String& name, lang::StringArray& list)
{
    const int32_t count = readListCount(tokenizer, name);
    // Comes after the count check, so a bad count leaves the list's old elements in place.
    list.releaseElements();
    list.setLength(count);
    for (int32_t i = 0; i < count; ++i)
        list.set(i, new lang::String(readListString(tokenizer)));
}

} // namespace

bool readListFile(const lang::String& folder, const lang::String& name, const ListFileLists& lists)
{
    // Declared outside the try so that the clean-up below can reach whatever was created before an
    // exception.
    io::InputStream* stream = nullptr;
    io::StreamTokenizer* tokens = nullptr;
    bool read = false;
    try {
        if (name.startsWith("+"))
            stream = new io::ByteArrayInputStream(name);
        else
            stream = new io::FileInputStream(folder, name);
        tokens = new io::StreamTokenizer(stream);
        tokens->eolIsSignificant(false);
        tokens->commentChar(';');
        tokens->quoteChar('"');
        tokens->parseNumbers();
        readListStrings(*tokens, name, lists.first);
        readListStrings(*tokens, name, lists.second);
        const int32_t count = readListCount(*tokens, name);
        lists.numbers.setLength(count);
        for (int32_t i = 0; i < count; ++i)
            lists.numbers[i] = readListNumber(*tokens);
        readListStrings(*tokens, name, lists.strings);
        read = true;
    } catch (lang::Exception* error) {
        platform::MessageBoxRequest box;
        box.title = "Quillmarch Error";
        box.text = error->getMessage().c_str();
        platform::messageBox(box);
        // Exceptions are thrown as counted pointers, so the handler has to give up the reference.
        error->release();
    }
    lang::release(tokens);
    // Still null when opening the stream threw.
    if (stream)
        stream->close();
    lang::release(stream);
    return read;
}

} // namespace sprite
