/*
 * Splits a stream into tokens with one byte of lookahead. m_peekChar holds the byte that was read
 * but not yet used, or -1 for none, and its entry in the character table decides which kind of
 * token starts there. nextToken skips blanks and comments, then leaves the result in ttype, with
 * the text in sval or the number in nval.
 */
#include "oldengine/io/StreamTokenizer.h"

#include "oldengine/lang/Exception.h"

#include <cstring>
#include <string>

namespace io {

StreamTokenizer::StreamTokenizer(InputStream* stream) : m_stream(stream)
{
    m_stream->addRef();
    // Digits start out as word characters too, so "12" is a word until parseNumbers is called. The
    // line-end entries are set after this loop because it marks them as whitespace.
    for (int32_t c = 0; c < 256; ++c)
        m_charTypes[c] = c <= 32 ? CT_WHITESPACE : CT_WORD;
    // Texts end their lines with CR LF, CR or LF alike.
    m_charTypes[static_cast<unsigned char>('\r')] = CT_EOL;
    m_charTypes[static_cast<unsigned char>('\n')] = CT_EOL;
}

void StreamTokenizer::readPeek()
{
    m_peekChar = m_stream->read();
    // The LF of a CR LF pair belongs to the line end already counted.
    if (m_afterCarriageReturn && m_peekChar == '\n' && typeOf('\n') == CT_EOL)
        m_peekChar = m_stream->read();
    m_afterCarriageReturn = false;
}

void StreamTokenizer::countLineEnd()
{
    ++lineNumber;
    m_afterCarriageReturn = m_peekChar == '\r';
}

// Gives up the reference without closing the stream.
StreamTokenizer::~StreamTokenizer() { m_stream->release(); }

void StreamTokenizer::setType(int32_t c, uint8_t type)
{
    if (isByte(c))
        m_charTypes[c] = type;
}

void StreamTokenizer::wordChars(int32_t low, int32_t high)
{
    for (int32_t c = low; c <= high; ++c)
        setType(c, CT_WORD);
}

void StreamTokenizer::parseNumbers()
{
    for (int32_t c = '0'; c <= '9'; ++c)
        setType(c, CT_NUMERIC);
    setType('-', CT_NUMERIC);
    setType('.', CT_NUMERIC);
}

void StreamTokenizer::skipComment()
{
    // Stops at the line end without using it up, so nextToken can still count it and report it
    // when line ends are significant.
    do
        readPeek();
    while (isByte(m_peekChar) && typeOf(m_peekChar) != CT_EOL);
}

int32_t StreamTokenizer::nextToken()
{
    // Nothing has been read since the last token, so sval and nval still match the ttype returned.
    if (m_pushedBack) {
        m_pushedBack = false;
        return ttype;
    }
    if (!isByte(m_peekChar))
        readPeek();
    if (isByte(m_peekChar) && typeOf(m_peekChar) == CT_COMMENT)
        skipComment();
    while (isByte(m_peekChar)
           && (typeOf(m_peekChar) == CT_WHITESPACE || (typeOf(m_peekChar) == CT_EOL && !m_eolSignificant))) {
        // Counting comes before readPeek, because countLineEnd looks at m_peekChar to see whether
        // a following LF belongs to this line end.
        if (typeOf(m_peekChar) == CT_EOL)
            countLineEnd();
        readPeek();
        if (isByte(m_peekChar) && typeOf(m_peekChar) == CT_COMMENT)
            skipComment();
    }
    if (!isByte(m_peekChar))
        return ttype = TT_EOF;

    switch (typeOf(m_peekChar)) {
    case CT_WORD: readWord(); break;
    case CT_NUMERIC: readNumber(); break;
    case CT_ORDINARY:
        ttype = m_peekChar;
        // Marks the character as used, so the next call reads a fresh one.
        m_peekChar = -1;
        break;
    case CT_EOL:
        countLineEnd();
        ttype = TT_EOL;
        m_peekChar = -1;
        break;
    case CT_QUOTE: readQuoted(); break;
    default: throw new lang::Exception("Invalid character type");
    }
    // The bytes of a byte order mark are word characters by default and so stick to the first word
    // of the text.
    if (!m_firstWordSeen && ttype == TT_WORD) {
        dropByteOrderMark();
        m_firstWordSeen = true;
    }
    return ttype;
}

void StreamTokenizer::readWord()
{
    ttype = TT_WORD;
    std::string text(1, static_cast<char>(m_peekChar));
    for (readPeek(); isByte(m_peekChar); readPeek()) {
        uint8_t type = typeOf(m_peekChar);
        // Numeric characters can continue a word but not start one: after parseNumbers, "abc12" is
        // one word, while "12abc" gives the number 12 and then the word "abc".
        if (type != CT_WORD && type != CT_NUMERIC)
            break;
        text += static_cast<char>(m_peekChar);
    }
    setText(text);
}

void StreamTokenizer::readNumber()
{
    double value = 0.0;
    int32_t digits = 0;
    int32_t point = -1;
    bool negative = false;
    bool hex = false;
    auto isHexLetter = [](int32_t c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    for (;;) {
        int32_t c = m_peekChar;
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            point = digits;
        } else if (c == 'x') {
            hex = true;
        } else {
            ++digits;
            if (!hex)
                value = value * 10 + (c - '0');
            else if (c >= '0' && c <= '9')
                value = value * 16 + (c - '0');
            else if (isHexLetter(c))
                value = value * 16 + ((c | 0x20) - 'a' + 10);
            else
                value = value * 16;
        }
        readPeek();
        // An x is taken only while the value is 0, as in "0x1F", which gives 1 and then 1 * 16 +
        // 15 = 31. The hex letters need their own test because the table normally lists them as
        // word characters.
        bool more = (isByte(m_peekChar) && typeOf(m_peekChar) == CT_NUMERIC) || (m_peekChar == 'x' && value == 0)
            || (hex && isHexLetter(m_peekChar));
        if (!more)
            break;
    }
    // The digits were gathered as a whole number: "-1.25" has value 125 with point 1 and digits 3,
    // so two divisions give 1.25 before the sign is applied.
    if (point >= 0)
        for (int32_t i = point; i < digits; ++i)
            value /= 10;
    ttype = TT_NUMBER;
    nval = negative ? -value : value;
}

void StreamTokenizer::readQuoted()
{
    ttype = TT_WORD;
    std::string text;
    // There are no escapes: the next quote character of any kind ends the text, and an unclosed
    // quote runs to the end of the stream.
    for (readPeek(); isByte(m_peekChar) && typeOf(m_peekChar) != CT_QUOTE; readPeek())
        text += static_cast<char>(m_peekChar);
    setText(text);
    // Left in place, the closing quote would open a new string on the next call.
    if (isByte(m_peekChar))
        readPeek(); // past the closing quote
}

void StreamTokenizer::setText(const std::string& text)
{
    // Collected apart and stored once: a lang::String grows 16 bytes at a
    // time, so appending a long word or an unclosed quote to it byte by byte
    // would take time in the square of its length.
    sval = lang::String(text.data(), 0, static_cast<int32_t>(text.size()));
}

void StreamTokenizer::dropByteOrderMark()
{
    static const char mark[] = "\xEF\xBB\xBF";
    if (sval.length() >= 3 && std::memcmp(sval.c_str(), mark, 3) == 0)
        sval = sval.substring(3);
}

lang::String* StreamTokenizer::toString() const
{
    // The special token types are negative, so they cannot clash with an ordinary character's
    // code, which the default case turns into text.
    switch (ttype) {
    case TT_EOF: return new lang::String("EOF");
    case TT_EOL: return new lang::String("EOL");
    case TT_NUMBER: return new lang::String(nval);
    case TT_WORD: return new lang::String(sval);
    default: return new lang::String(static_cast<char>(ttype));
    }
}

bool StreamTokenizer::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "StreamTokenizer") || Object::isInstanceOf(className);
}

} // namespace io
