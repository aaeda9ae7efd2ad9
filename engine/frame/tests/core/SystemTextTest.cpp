/*
 * Covers text crossing the system boundary: UTF-8 to UTF-16 and back, the Western code page,
 * message boxes and the clipboard. A recorder stands in for the real box, keeping what was shown
 * and supplying the answer.
 */
#include "engine/frame/core/SystemText.h"

#include "platform/system/Clipboard.h"
#include "testing/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(SystemText, ConvertsBetweenUtf8AndUtf16)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    std::u16string wide = toWide(text);
    // The last character, U+1F600, lies above 0xFFFF and so takes two units: 0xF600 remains after
    // subtracting 0x10000, which splits into 0xD83D and 0xDE00.
    EXPECT_EQ(wide, (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(toNarrow(wide).str(), text);
    EXPECT_EQ(toWide(""), u"");
    // Damaged input: a cut sequence and a lone surrogate become U+FFFD.
    EXPECT_EQ(toWide("x\xE2\x82"), (std::u16string{u'x', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(toNarrow(std::u16string{0xD800, u'y'}).str(), "\xEF\xBF\xBDy");
}

// Byte 0x80 is the euro sign in Windows-1252 but a control code in Latin-1, so it tells the two
// apart.
TEST(SystemText, ReadsTheWesternCodePage) { EXPECT_EQ(ansiToUtf8("caf\xE9 \x80").str(), "caf\xC3\xA9 \xE2\x82\xAC"); }

TEST(SystemText, WarningBoxMapsItsAnswers)
{
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(showMessageBox("Disk full", "Nookery"), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Nookery");
    EXPECT_EQ(boxes.shown()[0].text, "Disk full");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageBoxIcon::Warning);

    const std::pair<int, int> answers[] = {
        {platform::kMessageBoxYes, 2}, {platform::kMessageBoxNo, 3}, {platform::kMessageBoxCancel, 1}};
    for (auto [answer, result] : answers) {
        boxes.setAnswer(answer);
        EXPECT_EQ(showMessageBox("t", "c"), result) << answer;
    }
}

TEST(SystemText, ClipboardCarriesUtf8)
{
    setClipboardText(UTF8String("\xC3\xA9t\xC3\xA9"));
    UTF8String back = getClipboardText();
    EXPECT_EQ(back.str(), "\xC3\xA9t\xC3\xA9");
    // Three characters, although the text takes five bytes.
    EXPECT_EQ(back.length(), 3);
    // The clipboard outlives the test, so the text is cleared rather than left for whatever runs
    // next.
    platform::setClipboardText("");
}

} // namespace
} // namespace Vantor
