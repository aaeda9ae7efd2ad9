// The story's pictures: which presses turn a page, and the end of the story
// at the first missing picture.
#include "games/larder_shared/rules/StoryPages.h"
#include "testing/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using larder_shared::StoryPages;

TEST(StoryPages, APressTurnsOnlyWhileTheNextButtonShows)
{
    struct Case {
        bool nextShows, onNext, needsNext, turns;
    };
    for (const Case& c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{true, false, false, true},
                          Case{false, true, false, false}, Case{false, true, true, false}})
        EXPECT_EQ(StoryPages::pressTurns(c.nextShows, c.onNext, c.needsNext), c.turns)
            << c.nextShows << c.onNext << c.needsNext;
}

TEST(StoryPages, TheStoryEndsAtTheFirstMissingPicture)
{
    StoryPages story;
    story.chapter = 2;
    EXPECT_STREQ(story.shownName().c_str(), "+storyboard2_1");
    std::vector<std::string> asked;
    auto twoPictures = [&](const lang::String& name) {
        asked.emplace_back(name.c_str());
        return asked.size() < 2;
    };
    EXPECT_TRUE(story.turn(twoPictures));
    EXPECT_EQ(story.picture, 2);
    EXPECT_FALSE(story.turn(twoPictures));
    EXPECT_EQ(story.picture, 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"+storyboard2_2", "+storyboard2_3"}));
}

// The end of the story is asked of the archive, so that no picture is
// loaded (and reported missing) past the last one.
TEST(StoryPages, ThePicturesOfTheArchiveAreFoundWithoutLoading)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"storyboard1_1", "picture"}, {"storyboard1_2", "picture"}});
    StoryPages story;
    EXPECT_TRUE(StoryPages::inArchive(story.shownName()));
    EXPECT_TRUE(story.turn([](const lang::String& name) { return StoryPages::inArchive(name); }));
    EXPECT_FALSE(story.turn([](const lang::String& name) { return StoryPages::inArchive(name); }));
    EXPECT_EQ(story.picture, 2);
}

} // namespace
