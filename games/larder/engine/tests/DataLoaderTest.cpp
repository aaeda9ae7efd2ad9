// Larder's data manifest: sprites of its own classes by name, containers
// filled from sub-manifests, packs, and entries that cannot be made.
#include "games/larder/engine/DataLoader.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/MagnifySprite.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/ImagePack.h"
#include "oldengine/sprite/User.h"
#include "oldengine/util/Vector.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

namespace {

using larder::DataLoader;

std::string png(int w, int h)
{
    return testing_support::makePng(w, h, std::vector<uint32_t>(size_t(w * h), 0xFF336699u));
}

class LarderDataLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { loader->release(); }

    bool parse(const std::string& text, lang_test::ArchiveFixture::Items items = {},
               int64_t maskedPixelBudget = DataLoader::kMaxMaskedPixels,
               int64_t decodedPixelBudget = DataLoader::kMaxDecodedPixels)
    {
        // Fresh names each time: the stream cache keeps what it read.
        const std::string manifest = "datfile" + std::to_string(++archives);
        items.push_back({manifest, text});
        lang::ResourceFile::releaseGlobal();
        archive.open(items, manifest + ".bin");
        loader = new DataLoader(folder.path().string().c_str(), nullptr, nullptr);
        loader->maskedPixelBudget = maskedPixelBudget;
        loader->decodedPixelBudget = decodedPixelBudget;
        return loader->parse(("+" + manifest).c_str());
    }
    larder::Sprite* named(const char* name) { return static_cast<larder::Sprite*>(loader->names->get(name)); }

    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    testing_support::MessageBoxRecorder boxes;
    DataLoader* loader = nullptr;
    int archives = 0;
};

TEST_F(LarderDataLoaderTest, SectionsAndSpritesOfLardersOwnClasses)
{
    // No "<end>": the end of the text ends the manifest.
    ASSERT_TRUE(parse("<IMAGES> title +title.png a.BIN +title.png\n"
                      "<sounds> ab *abc click.wav t.mod\n"
                      "<sprites>\n"
                      "logo Sprite title 400 300\n"
                      "plain Sprite undeclared 1 2\n"
                      "zoom MagnifySprite title 100 100 1 1 50 128 0\n"
                      "short MagnifySprite title 100 100 1 1\n"
                      "nothing NoSuchClass 1 2\n"
                      "logo AnimateSprite title 5 6 1 1\n",
                      {{"title.png", png(8, 4)}}));
    // "a.BIN" is not a pack (the suffix is exact): an image pair.
    EXPECT_NE(loader->images.get("a.BIN"), nullptr);
    ASSERT_EQ(loader->sounds.length(), 3);
    const int32_t kinds[] = {larder::AudioClip::kStream, larder::AudioClip::kSample, larder::AudioClip::kSong};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<larder::AudioClip*>(loader->sounds[i])->getKind(), kinds[i]) << i;

    // Both "logo"s are made; the box comes once, and the name finds the second.
    EXPECT_EQ(loader->sprites->count(), 4);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Duplicate name in +datfile1");
    EXPECT_TRUE(named("logo")->isInstanceOf("AnimateSprite"));
    EXPECT_EQ(named("plain")->getImage(), nullptr);
    EXPECT_EQ(named("zoom")->getWidth(), 5);
    EXPECT_EQ(named("short"), nullptr);
}

TEST_F(LarderDataLoaderTest, LaterSoundAndStringSectionsAddToTheLists)
{
    ASSERT_TRUE(parse("<sounds> one.wav <strings> first <sounds> *two.ogg three.mod <strings> second third"));
    ASSERT_EQ(loader->sounds.length(), 3);
    const int32_t kinds[] = {larder::AudioClip::kSample, larder::AudioClip::kStream, larder::AudioClip::kSong};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<larder::AudioClip*>(loader->sounds[i])->getKind(), kinds[i]) << i;
    ASSERT_EQ(loader->strings.length(), 3);
    EXPECT_STREQ(loader->strings.get(0)->c_str(), "first");
    EXPECT_STREQ(loader->strings.get(2)->c_str(), "third");
}

TEST_F(LarderDataLoaderTest, ContainersTakeTheirSubManifestsChildrenAndNamesButNotItsSounds)
{
    ASSERT_TRUE(parse(
        "<sounds> main.wav <sprites> menu DialogSprite:+menu 0 0 800 600 0 1\n",
        {{"menu", "<sounds> other.wav <sprites> first Sprite 1 1 second RectSprite 0 0 10 10 3\n"}, {"main.wav", ""}}));
    auto* menu = static_cast<larder::DialogSprite*>(named("menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->childCount(), 2);
    larder::Sprite* first = menu->childAt(0);
    EXPECT_EQ(first, menu->sprite("first"));
    first->release();
    EXPECT_NE(menu->sprite("second"), nullptr);
    EXPECT_EQ(loader->sounds.length(), 1);
}

// Each entry naming a picture and a mask makes its own copy of the picture;
// the budget here is two copies.
TEST_F(LarderDataLoaderTest, MaskedCopiesPastTheLoadsPixelBudgetAreRefusedWithOneMessage)
{
    ASSERT_TRUE(parse("<sprites> a Sprite pic m1 0 0 b Sprite pic m2 0 0 c Sprite pic m3 0 0"
                      " d Sprite pic m4 0 0 plain Sprite pic 0 0\n",
                      {{"pic", png(16, 16)}, {"m1", png(1, 1)}, {"m2", png(1, 1)}, {"m3", png(1, 1)}, {"m4", png(1, 1)}},
                      2 * 16 * 16));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].text, "Masked pictures too large for one load at +datfile1");
    const struct {
        const char* name;
        bool pictured;
    } cases[] = {{"a", true}, {"b", true}, {"c", false}, {"d", false}, {"plain", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(named(c.name), nullptr); // the entry is made, without its picture
        EXPECT_EQ(named(c.name)->getImage() != nullptr, c.pictured);
    }
}

// A magnifier entry that scales or turns its picture makes its own copy
// too, within the same budget: here two copies of 17 x 17 (the unturned
// picture at 100 % gains a row and a column). Past it the entry is made
// hidden, its copy never made, and a masked copy is refused as well.
TEST_F(LarderDataLoaderTest, ScaledCopiesShareTheLoadsPixelBudgetWithMaskedOnes)
{
    ASSERT_TRUE(parse("<sprites> a MagnifySprite pic 10 10 1 1 100 128 0 b MagnifySprite pic 10 10 1 1 100 128 0"
                      " c MagnifySprite pic 10 10 1 1 100 128 0 d Sprite pic m1 0 0\n",
                      {{"pic", png(16, 16)}, {"m1", png(1, 1)}}, 2 * 17 * 17));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Scaled pictures too large for one load at +datfile1");
    const struct {
        const char* name;
        bool scaled;
    } cases[] = {{"a", true}, {"b", true}, {"c", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* magnifier = dynamic_cast<larder::MagnifySprite*>(named(c.name));
        ASSERT_NE(magnifier, nullptr);
        EXPECT_EQ(magnifier->getImage() != magnifier->getSource(), c.scaled);
        EXPECT_EQ(magnifier->isVisible(), c.scaled);
    }
    ASSERT_NE(named("d"), nullptr);
    EXPECT_EQ(named("d")->getImage(), nullptr);
}

// Each file a load names is decoded once, and each may take the memory of
// the largest picture the decoders accept: the pictures of one load keep
// within a budget, here two pictures of 16 x 16, which a file named again
// does not spend. The first past it ends the decoding for the load, named
// files, archive items and packs alike, with one message; what came before
// keeps its picture.
TEST_F(LarderDataLoaderTest, PicturesPastTheLoadsDecodedPixelBudgetAreNotRead)
{
    ASSERT_TRUE(parse("<images> a +pic1 again +pic1 b +pic2 c +pic3 d +small\n"
                      "<sprites> s1 Sprite a 0 0 s3 Sprite c 0 0 s4 Sprite other 0 0\n",
                      {{"pic1", png(16, 16)},
                       {"pic2", png(16, 16)},
                       {"pic3", png(16, 16)},
                       {"small", png(1, 1)},
                       {"other", png(1, 1)}},
                      DataLoader::kMaxMaskedPixels, 2 * 16 * 16));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Pictures too large for one load at +datfile1");
    const struct {
        const char* key;
        bool read;
    } cases[] = {{"a", true}, {"again", true}, {"b", true}, {"c", false}, {"d", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* image = static_cast<larder::Image*>(loader->images.get(c.key));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->hasPixels(), c.read);
    }
    ASSERT_NE(named("s1"), nullptr);
    EXPECT_NE(named("s1")->getImage(), nullptr);
    EXPECT_EQ(named("s3")->getImage(), nullptr);
    EXPECT_EQ(named("s4")->getImage(), nullptr);
}

// A name's mask is decoded for its picture too, so the budget charges both:
// a small picture may name a mask of the largest size.
TEST_F(LarderDataLoaderTest, APicturesMaskCountsAgainstTheLoadsDecodedPixelBudget)
{
    ASSERT_TRUE(parse("<images> a +pic1|+mask b +pic2|+mask c +pic3|+mask\n",
                      {{"pic1", png(1, 1)}, {"pic2", png(1, 1)}, {"pic3", png(1, 1)}, {"mask", png(16, 16)}},
                      DataLoader::kMaxMaskedPixels, 2 * (1 + 16 * 16)));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Pictures too large for one load at +datfile1");
    const struct {
        const char* key;
        bool read;
    } cases[] = {{"a", true}, {"b", true}, {"c", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* image = static_cast<larder::Image*>(loader->images.get(c.key));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->hasPixels(), c.read);
    }
}

// The loading bar's total: image pairs, sounds and sprite entries, and the
// items of the sub-manifest of each container entry; a class that is no
// container adds nothing for the sub-manifest its entry names.
TEST_F(LarderDataLoaderTest, TheCountTakesInTheSubManifestsOfContainersOnly)
{
    ASSERT_TRUE(parse("<images> title +title.png <sounds> ab click.wav <data> 1 2 <strings> x y\n"
                      "<sprites> menu DialogSprite:+menu 0 0 10 10 1 0\n"
                      "plain Sprite:+menu title 1 2\n",
                      {{"title.png", png(2, 2)},
                       {"menu", "<images> a +title.png <sprites> first Sprite a 1 1 second Sprite a 2 2\n"}}));
    EXPECT_EQ(loader->countItems("+datfile1"), 1 + 1 + 2 + 3);
}

TEST_F(LarderDataLoaderTest, PacksAndDamage)
{
    folder.write("good.bin", sprite::ImagePack::build({{"packed", png(3, 3)}, {"", png(2, 2)}}));
    ASSERT_TRUE(parse("<images> good.bin missing.bin ../outside.bin <sprites> p Sprite packed 0 0\n"));
    EXPECT_EQ(named("p")->getWidth(), 3);
    // A name field of length 0 gives the empty name.
    EXPECT_NE(loader->images.get(""), nullptr);
    loader->release();

    std::string many = "<data>";
    for (int i = 0; i < 501; ++i)
        many += " 1";
    EXPECT_FALSE(parse(many));
    EXPECT_EQ(boxes.shown().back().title, "Error");
    loader->release();

    // A manifest that names itself stops at the nesting limit, reported.
    const size_t before = boxes.shown().size();
    EXPECT_TRUE(parse("<sprites> loop DialogSprite:+datfile3 0 0 10 10\n"));
    EXPECT_EQ(boxes.shown().size(), before + 1);
    loader->release();

    // Containers naming the next level's sub-manifest four times each: the
    // reads of the whole load are bounded, and refused with one message.
    lang_test::ArchiveFixture::Items levels;
    for (int level = 1; level <= sprite::ManifestLoader::kMaxNesting; ++level) {
        std::string text = "<sprites> leaf Sprite 1 1";
        for (int i = 0; level < sprite::ManifestLoader::kMaxNesting && i < 4; ++i)
            text += " d" + std::to_string(i) + " DialogSprite:+level" + std::to_string(level + 1) + " 0 0 10 10 1 0";
        levels.push_back({"level" + std::to_string(level), text});
    }
    EXPECT_TRUE(parse("<sprites> root DialogSprite:+level1 0 0 10 10 1 0\n", levels));
    ASSERT_EQ(boxes.shown().size(), before + 2);
    EXPECT_EQ(boxes.shown().back().text.rfind("Too many sub-manifests in one load at +level", 0), 0u);
}

TEST_F(LarderDataLoaderTest, PackedPicturesOfADialogHiddenAtFirstShowWhenItOpens)
{
    // A hidden dialog unloads its children's pictures at once and loads them
    // again when it shows; a packed picture has no name to be loaded by.
    folder.write("menu.bin", sprite::ImagePack::build({{"packed", png(3, 3)}}));
    ASSERT_TRUE(parse("<sprites> menu DialogSprite:+menu 0 0 800 600 0 0\n",
                      {{"menu", "<images> menu.bin <sprites> start Sprite packed 0 0\n"}}));
    auto* menu = static_cast<larder::DialogSprite*>(named("menu"));
    ASSERT_NE(menu, nullptr);
    larder::Sprite* start = menu->sprite("start");
    ASSERT_NE(start, nullptr);
    start->reloadImage();
    ASSERT_NE(start->getImage(), nullptr);
    EXPECT_TRUE(start->getImage()->hasPixels());
}

// Copies of a menu read its image pack each: its pictures are decoded once
// in the load and shared, also where a hidden copy freed them.
TEST_F(LarderDataLoaderTest, MenusReadingOnePackShareItsPictures)
{
    folder.write("menu.bin", sprite::ImagePack::build({{"packed", png(3, 3)}}));
    ASSERT_TRUE(parse("<sprites> hidden DialogSprite:+menu 0 0 800 600 0 0 shown DialogSprite:+menu 0 0 800 600 1 0\n",
                      {{"menu", "<images> menu.bin <sprites> start Sprite packed 0 0\n"}}));
    larder::Sprite* starts[2] = {};
    const char* menus[] = {"hidden", "shown"};
    for (int i = 0; i < 2; ++i) {
        auto* menu = static_cast<larder::DialogSprite*>(named(menus[i]));
        ASSERT_NE(menu, nullptr);
        starts[i] = menu->sprite("start");
        ASSERT_NE(starts[i], nullptr);
    }
    EXPECT_EQ(starts[0]->getImage(), starts[1]->getImage());
    starts[1]->reloadImage();
    ASSERT_NE(starts[1]->getImage(), nullptr);
    EXPECT_TRUE(starts[1]->getImage()->hasPixels());
}

TEST_F(LarderDataLoaderTest, AnAtNameTakesItsPictureFromTheStoreOrElseTheDefault)
{
    testing_support::TempHome home;
    ASSERT_TRUE(parse("", {{"photo", png(2, 2)}, {"alt.png", png(5, 5)}}));
    auto* user = new sprite::User;
    user->open("Larder");
    const struct {
        const char* stored; // null: nothing stored
        int32_t width;
    } cases[] = {
        {nullptr, 2},           {"+alt.png", 5}, {"missing.png", 2}, // no such file
        {"+missing.png", 2}, // no such archive item
        {"..\\outside.png", 2}, // outside the data folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            user->setString("photo", c.stored);
        DataLoader withStore(folder.path().string().c_str(), nullptr, user);
        larder::Image* image = withStore.loadImageFile("@photo");
        EXPECT_TRUE(image->hasPixels());
        EXPECT_EQ(image->width, c.width);
        image->release();
    }
    user->release();
}

// A file named under many names would otherwise be decoded for each, up to
// the largest picture's memory every time: one load decodes it once, for
// the images section and the pictures sprites name alike.
TEST_F(LarderDataLoaderTest, AFileNamedAgainInOneLoadIsDecodedOnce)
{
    ASSERT_TRUE(parse("<images> one +pic two +pic other +other <sprites> s Sprite pic 0 0",
                      {{"pic", png(2, 2)}, {"other", png(2, 2)}}));
    lang::Object* first = loader->images.get("one");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader->images.get("two"), first);
    EXPECT_EQ(loader->images.get("pic"), first);
    EXPECT_NE(loader->images.get("other"), first);
}

// A dialog hidden at first frees its children's pictures as soon as it is
// made; a later entry naming the same picture reads it back rather than
// losing it.
TEST_F(LarderDataLoaderTest, APictureAHiddenDialogFreedInTheLoadStillPicturesALaterEntry)
{
    ASSERT_TRUE(parse("<sprites> menu DialogSprite:+menu 0 0 10 10 1 0 s Sprite pic 0 0\n",
                      {{"pic", png(2, 2)}, {"menu", "<sprites> inside Sprite pic 0 0\n"}}));
    auto* menu = static_cast<larder::DialogSprite*>(named("menu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->sprite("inside"), nullptr);
    ASSERT_NE(named("s"), nullptr);
    EXPECT_EQ(named("s")->getImage(), menu->sprite("inside")->getImage());
    ASSERT_NE(named("s")->getImage(), nullptr);
    EXPECT_EQ(named("s")->getWidth(), 2);
}

// Each hidden dialog frees the pictures of its children as it is made, so
// every later entry naming one of them reads it again: many hidden dialogs
// naming one large picture would have the load decode it once for each.
// A reading counts against the load's budget of decoded pixels like the
// first one (here four pictures of 16 x 16); past it the entries go without
// the picture, with the load's one message.
TEST_F(LarderDataLoaderTest, PicturesReadBackAfterAHiddenDialogFreedThemSpendTheLoadsDecodedPixelBudget)
{
    const struct {
        int dialogs;
        int read;
        size_t messages;
    } cases[] = {{3, 3, 0}, {4, 4, 0}, {12, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogs);
        if (loader)
            loader->release();
        const size_t before = boxes.shown().size();
        std::string manifest = "<sprites>\n";
        for (int i = 0; i < c.dialogs; ++i)
            manifest += "d" + std::to_string(i) + " DialogSprite:+menu 0 0 10 10 1 0\n";
        ASSERT_TRUE(parse(manifest, {{"pic", png(16, 16)}, {"menu", "<sprites> inside Sprite pic 0 0\n"}},
                          DataLoader::kMaxMaskedPixels, 4 * 16 * 16));
        int read = 0;
        for (int i = 0; i < c.dialogs; ++i) {
            auto* dialog = static_cast<larder::DialogSprite*>(named(("d" + std::to_string(i)).c_str()));
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->sprite("inside"), nullptr);
            read += dialog->sprite("inside")->getImage() != nullptr;
        }
        EXPECT_EQ(read, c.read);
        ASSERT_EQ(boxes.shown().size() - before, c.messages);
        if (c.messages) {
            EXPECT_EQ(boxes.shown().back().text, "Pictures too large for one load at +menu");
        }
    }
}

} // namespace
