#pragma once
#include "oldengine/io/InputStream.h"
#include "oldengine/lang/String.h"

#include <cstdint>
#include <string>

namespace io {

// Splits a byte stream into words, numbers, quoted strings and ordinary
// characters by a table of character types; the sprite engine's manifests
// are read with it. CR, LF and CR LF each end a line, so a text reads the
// same whichever line ends it was saved with (a quoted string keeps the
// bytes it holds).
class StreamTokenizer : public lang::Object {
public:
    // Token types answered by nextToken (an ordinary character answers its
    // own code, 0-255).
    static constexpr int32_t TT_EOF = -1;
    static constexpr int32_t TT_EOL = -2;
    static constexpr int32_t TT_NUMBER = -3;
    static constexpr int32_t TT_WORD = -4;

    // Character types.
    static constexpr uint8_t CT_WORD = 0;
    static constexpr uint8_t CT_WHITESPACE = 1;
    static constexpr uint8_t CT_NUMERIC = 2;
    static constexpr uint8_t CT_COMMENT = 3;
    static constexpr uint8_t CT_ORDINARY = 4;
    static constexpr uint8_t CT_EOL = 5;
    static constexpr uint8_t CT_QUOTE = 6;

    explicit StreamTokenizer(InputStream* stream); // takes a reference
    ~StreamTokenizer() override;

    void commentChar(int32_t c) { setType(c, CT_COMMENT); }
    void quoteChar(int32_t c) { setType(c, CT_QUOTE); }
    void wordChars(int32_t low, int32_t high);
    void parseNumbers();
    void eolIsSignificant(bool flag) { m_eolSignificant = flag; }
    void pushBack() { m_pushedBack = true; }

    // Reads the next token and answers its type; throws lang::Exception
    // "Invalid character type" for a table entry outside the known types.
    int32_t nextToken();

    int32_t ttype = TT_EOF;
    lang::String sval;
    double nval = 0.0;
    int32_t lineNumber = 1;

    lang::String* toString() const override;
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "StreamTokenizer"; }

private:
    void setType(int32_t c, uint8_t type);
    uint8_t typeOf(int32_t c) const { return m_charTypes[c]; }
    static bool isByte(int32_t c) { return c >= 0 && c <= 255; }
    void readPeek();
    // Counts the line end in m_peekChar, which is being consumed.
    void countLineEnd();
    void skipComment();
    void readWord();
    void readNumber();
    void readQuoted();
    void setText(const std::string& text);
    void dropByteOrderMark();

    InputStream* m_stream;
    bool m_eolSignificant = false;
    bool m_pushedBack = false;
    bool m_firstWordSeen = false;
    bool m_afterCarriageReturn = false;
    int32_t m_peekChar = -1;
    uint8_t m_charTypes[256];
};

} // namespace io
