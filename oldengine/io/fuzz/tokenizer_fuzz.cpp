// Feeds arbitrary bytes to the stream tokenizer set up as the data loader
// sets it up, with line ends as tokens when the first byte is odd.
#include "oldengine/io/ByteArrayInputStream.h"
#include "oldengine/io/StreamTokenizer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    auto* stream = new io::ByteArrayInputStream(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
    auto* tokenizer = new io::StreamTokenizer(stream);
    tokenizer->eolIsSignificant(size > 0 && (data[0] & 1) != 0);
    tokenizer->commentChar(';');
    tokenizer->quoteChar('"');
    tokenizer->parseNumbers();
    tokenizer->wordChars('<', '>');
    while (tokenizer->nextToken() != io::StreamTokenizer::TT_EOF)
        tokenizer->toString()->release();
    tokenizer->release();
    stream->release();
    return 0;
}
