#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace lang {

// The engine's text: mutable 8-bit text in the Western ANSI code page
// (Windows-1252). A string owns a buffer in steps of 16 bytes that is reused
// while it is big enough, or borrows a text that outlives it (a literal)
// without copying; a borrowed text is copied before it is ever changed.
class String : public Object {
public:
    // The longest text a buffer can hold: with its closing 0 and rounded up
    // to 16 bytes it must still fit an int32 capacity.
    static constexpr int32_t kMaxLength = INT32_MAX - 16;

    String() = default;
    String(const String& other);
    // A null text makes an empty string without buffer.
    String(const char* text, bool borrow = false);
    String(const char* text, int32_t minCapacity);
    String(const String& other, int32_t minCapacity);
    // The bytes text[begin] up to text[end] (exclusive); the caller keeps the
    // range inside its buffer.
    String(const char* text, int32_t begin, int32_t end);
    explicit String(char character);
    explicit String(int32_t value);
    // Nine significant digits in the C run-time's _gcvt form ("12.", "0.5",
    // "1.5e+010").
    explicit String(double value);
    ~String() override;

    String& operator=(const String& other);
    String& operator=(const char* text);

    String& append(const String& other);
    String& append(const char* text);
    String& append(int32_t value);
    String& append(char character);
    String operator+(const String& other) const;
    String operator+(const char* text) const;
    String operator+(int32_t value) const;
    String operator+(char character) const;
    // The text followed by one character, as a new string.
    String concatChar(char character) const { return *this + character; }
    // The text becomes the value in decimal, in the buffer it has when that
    // is big enough.
    void formatInt(int32_t value);

    // The text, "" when the string has no buffer.
    const char* c_str() const { return m_text ? m_text : ""; }
    int32_t length() const { return m_length; }
    // Bytes of the owned buffer; 0 when the text is borrowed or absent.
    int32_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_length == 0; }

    int32_t hashCode() const override;
    // True for another String with the same text.
    bool equals(const Object* other) const override;
    bool equals(const String& other) const;
    bool equals(const char* text) const;
    bool equalsIgnoreCase(const String& other) const;
    bool equalsIgnoreCase(const char* text) const;
    bool startsWith(const char* text) const;
    bool endsWith(const char* text) const;

    // -1 when absent or when from is at or beyond the end.
    int32_t indexOf(char character, int32_t from = 0) const;
    // An empty text is found at 0 whatever from is.
    int32_t indexOf(const char* text, int32_t from = 0) const;
    int32_t lastIndexOf(char character) const;

    // Changes the byte when the index is inside the text.
    void setCharAt(int32_t index, char character);
    // Truncates when n is inside the text; never grows.
    void setLength(int32_t n);
    // Every occurrence of find, left to right without overlaps, becomes with.
    void replace(const char* find, const char* with);

    // New strings; indexes outside the text are clamped to it.
    String substring(int32_t begin) const;
    String substring(int32_t begin, int32_t end) const;
    String toLowerCase() const;
    // Without the leading and trailing bytes 0x00-0x20.
    String trim() const;
    String lastCharacter() const;

    // The text made safe to stand as one value in a URL's query: every byte
    // other than letters, digits and "-._~" becomes a %XX escape, so a
    // player's name can neither end its parameter nor add others ("&", "=",
    // "?", "#").
    static String escapeUrl(const String& text);

    String* toString() const override { return new String(*this); }
    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "String"; }

private:
    // Makes the string own a copy of the bytes, in a buffer of at least
    // minCapacity bytes (and at least the size the 16-byte rule gives).
    void own(const char* bytes, int32_t count, int32_t minCapacity = 0);
    void appendBytes(const char* bytes, int32_t count);
    void freeBuffer();

    char* m_text = nullptr;
    int32_t m_capacity = 0;
    int32_t m_length = 0;
};

// The text followed by the number in decimal ("hint_" and 3 give "hint_3"),
// the way numbered sprites and settings are named.
inline String withNumber(const char* text, int32_t n) { return String(text) + n; }

} // namespace lang
