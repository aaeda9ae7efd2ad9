#include "oldengine/io/StreamTokenizer.h"

#include "oldengine/io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using io::StreamTokenizer;

// A tokenizer over a text, set up as the data loader sets it up.
class Tokens {
public:
    explicit Tokens(std::string text, bool loaderSetup = true)
        : m_text(std::move(text)),
          m_stream(new io::ByteArrayInputStream(m_text.data(), static_cast<int32_t>(m_text.size()))),
          m_tokenizer(new StreamTokenizer(m_stream))
    {
        if (loaderSetup) {
            m_tokenizer->eolIsSignificant(false);
            m_tokenizer->commentChar(';');
            m_tokenizer->quoteChar('"');
            m_tokenizer->parseNumbers();
            m_tokenizer->wordChars('<', '>');
        }
    }
    ~Tokens()
    {
        m_tokenizer->release();
        m_stream->release();
    }
    StreamTokenizer& operator*() { return *m_tokenizer; }
    StreamTokenizer* operator->() { return m_tokenizer; }

    // Every token to the end: words as text, numbers as values, ordinary
    // characters and line ends as their type.
    std::vector<std::variant<std::string, double, int>> all()
    {
        std::vector<std::variant<std::string, double, int>> tokens;
        for (int type = m_tokenizer->nextToken(); type != StreamTokenizer::TT_EOF; type = m_tokenizer->nextToken()) {
            if (type == StreamTokenizer::TT_WORD)
                tokens.emplace_back(std::string(m_tokenizer->sval.c_str()));
            else if (type == StreamTokenizer::TT_NUMBER)
                tokens.emplace_back(m_tokenizer->nval);
            else
                tokens.emplace_back(type);
        }
        return tokens;
    }

private:
    std::string m_text;
    io::ByteArrayInputStream* m_stream;
    StreamTokenizer* m_tokenizer;
};

using Token = std::variant<std::string, double, int>;
using List = std::vector<Token>;

TEST(StreamTokenizer, SplitsAManifestLine)
{
    Tokens tokens("name 12 -3.5 0x1F \"a b\" ; the rest is a comment\r\n<end>");
    EXPECT_EQ(tokens.all(), (List{"name", 12.0, -3.5, 31.0, "a b", "<end>"}));

    // A comment may follow a token with no space between them.
    Tokens tight("name;comment\r\n7;x");
    EXPECT_EQ(tight.all(), (List{"name", 7.0}));
}

TEST(StreamTokenizer, ReadsNumbersAsTheyAreWritten)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"5-3", -53}, {"1.2.3", 12.3}, {"-", 0},   {"0xff", 255},
                          {"0x0A", 10}, {"007", 7},      {".5", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tokens tokens(c.text);
        ASSERT_EQ(tokens->nextToken(), StreamTokenizer::TT_NUMBER);
        EXPECT_DOUBLE_EQ(tokens->nval, c.value);
        EXPECT_EQ(tokens->nextToken(), StreamTokenizer::TT_EOF);
    }
    // Digits inside a word stay part of it.
    Tokens word("abc12-x 3x");
    EXPECT_EQ(word.all(), (List{"abc12-x", 3.0, "x"}));
}

// The text with every "\n" written as the line end given.
std::string withLineEnds(const std::string& text, const std::string& lineEnd)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? lineEnd : std::string(1, c);
    return out;
}

TEST(StreamTokenizer, ReadsATextAlikeWhateverItsLineEnds)
{
    // A comment runs to the end of its line only; a quoted string holds no
    // line end here, so its bytes are the same in every form.
    const std::string manifest = "<images> ; pictures\n"
                                 "logo +logo.png\n"
                                 "\n"
                                 "<data> 10 -2.5 ; two numbers\n"
                                 "<strings> \"a b\" word\n"
                                 "; a whole line of comment\n"
                                 "<end>\n";
    const List expected{"<images>", "logo", "+logo.png", "<data>", 10.0, -2.5, "<strings>", "a b", "word", "<end>"};
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
        Tokens tokens(withLineEnds(manifest, lineEnd));
        EXPECT_EQ(tokens.all(), expected);
        EXPECT_EQ(tokens->lineNumber, 8);

        Tokens significant(withLineEnds("a\nb\n\nc", lineEnd), false);
        significant->eolIsSignificant(true);
        EXPECT_EQ(significant.all(),
                  (List{"a", StreamTokenizer::TT_EOL, "b", StreamTokenizer::TT_EOL, StreamTokenizer::TT_EOL, "c"}));
        EXPECT_EQ(significant->lineNumber, 4);
    }
    // A CR before a CR LF is a line end of its own.
    Tokens twice("a\r\r\nb", false);
    EXPECT_EQ(twice.all(), (List{"a", "b"}));
    EXPECT_EQ(twice->lineNumber, 3);
}

TEST(StreamTokenizer, DropsTheByteOrderMarkOfTheFirstWordOnly)
{
    Tokens tokens("\xEF\xBB\xBF<images> \xEF\xBB\xBFlogo");
    EXPECT_EQ(tokens.all(), (List{"<images>", "\xEF\xBB\xBFlogo"}));

    // A number before the first word does not use up the removal.
    Tokens numberFirst("12 \xEF\xBB\xBFword");
    EXPECT_EQ(numberFirst.all(), (List{12.0, "word"}));
}

TEST(StreamTokenizer, PushBackRepeatsTheTokenUnchanged)
{
    Tokens tokens("7 word");
    ASSERT_EQ(tokens->nextToken(), StreamTokenizer::TT_NUMBER);
    tokens->pushBack();
    EXPECT_EQ(tokens->nextToken(), StreamTokenizer::TT_NUMBER);
    EXPECT_EQ(tokens->nval, 7.0);
    EXPECT_EQ(tokens->nextToken(), StreamTokenizer::TT_WORD);
    EXPECT_STREQ(tokens->sval.c_str(), "word");
}

TEST(StreamTokenizer, QuotesRunToAnyQuoteOrTheEnd)
{
    Tokens tokens("\"line one\r\nline two\" after \"never closed ; not a comment");
    tokens->quoteChar('\'');
    EXPECT_EQ(tokens.all(), (List{"line one\r\nline two", "after", "never closed ; not a comment"}));

    Tokens mixed("\"it's\" x");
    mixed->quoteChar('\'');
    EXPECT_EQ(mixed.all(), (List{"it", "s", " x"}));
}

// A long word or a quote left open near the start of a large item is one
// token of megabytes: it is read in one pass, where growing the text byte by
// byte kept a loader busy for hours.
TEST(StreamTokenizer, AHugeTokenIsReadWhole)
{
    const std::string body(4 << 20, 'w');
    for (const std::string& text : {body + " next", "\"" + body}) {
        Tokens tokens(text);
        ASSERT_EQ(tokens->nextToken(), StreamTokenizer::TT_WORD);
        EXPECT_EQ(tokens->sval.length(), static_cast<int32_t>(body.size()));
        EXPECT_EQ(std::string(tokens->sval.c_str(), body.size()), body);
    }
}

TEST(StreamTokenizer, NamesTheCurrentToken)
{
    Tokens tokens("word 2.5");
    struct Case {
        int type;
        const char* text;
    };
    for (Case c : {Case{StreamTokenizer::TT_WORD, "word"}, Case{StreamTokenizer::TT_NUMBER, "2.5"},
                   Case{StreamTokenizer::TT_EOF, "EOF"}}) {
        EXPECT_EQ(tokens->nextToken(), c.type);
        lang::String* text = tokens->toString();
        EXPECT_STREQ(text->c_str(), c.text);
        text->release();
    }
}

} // namespace
