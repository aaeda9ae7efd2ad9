// The data manifest: sections, sprites by class name, sub-manifests, image
// packs, and damaged or hostile data.
#include "oldengine/sprite/DataLoader.h"
#include "oldengine/lang/Exception.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/ImagePack.h"
#include "oldengine/sprite/ImageSprite.h"
#include "oldengine/sprite/User.h"
#include "oldengine/sprite/tests/CanvasFixtures.h"
#include "oldengine/util/Vector.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/ImageArray.h"
#include "oldengine/window/WindowProcess.h"
#include "oldengine/window/tests/ImageFixtures.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using sprite::DataLoader;
using sprite::ImagePack::build;

namespace {

std::string png(int w, int h)
{
    return testing_support::makePng(w, h, std::vector<uint32_t>(size_t(w * h), 0xFF336699u));
}

// Records the image lists the loader offers the canvas.
class ListeningCanvas : public sprite_test::RecordingCanvas {
public:
    sprite::SpriteBase* createSprite(const lang::String& spec, lang::IntArray* values, window::ImageArray* images,
                                     DataLoader*) override
    {
        std::vector<bool> slots;
        for (int32_t i = 0; i < images->length(); ++i)
            slots.push_back(images->get(i) != nullptr);
        offered.push_back(
            {spec.c_str(), slots, std::vector<int32_t>(values->data(), values->data() + values->length())});
        // The window closes while this entry is made.
        if (spec.equals(shutDownAt.c_str()))
            window::process::setShuttingDown(true);
        return nullptr;
    }
    struct Offer {
        std::string spec;
        std::vector<bool> imageSlots;
        std::vector<int32_t> numbers;
    };
    std::vector<Offer> offered;
    std::string shutDownAt;
};

class DataLoaderTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        canvas->release();
        window::process::setShuttingDown(false);
    }

    // Opens an archive holding the manifest "datfile" and the other items.
    void manifest(const std::string& text, lang_test::ArchiveFixture::Items items = {})
    {
        items.push_back({"datfile", text});
        archive.open(items);
    }
    bool load()
    {
        canvas->setup(folder.path().string().c_str(), nullptr, "+datfile", -1);
        return canvas->load();
    }
    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        return folder.write(name, bytes).string();
    }
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown())
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }

    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    testing_support::MessageBoxRecorder boxes;
    ListeningCanvas* canvas = new ListeningCanvas;
};

TEST_F(DataLoaderTest, SectionsFillTheCanvasListsWhateverTheKeywordCase)
{
    manifest("; a comment\n"
             "<IMAGES> title +title.png\n"
             "<Sounds> ab *x *xy long.wav tune.mod *song.xm\n"
             "<data> 10 20 -3.7 99999999999999999999999999999999999999 skipped <strings> word \"two words\" 12\n"
             "<sprites>\n"
             "logo Sprite title 400 300\n"
             "slots Sprite title \"\" title 1 2\n"
             "numbered Sprite 5 6\n"
             "<end> <data> 99\n",
             {{"title.png", png(4, 3)}});
    ASSERT_TRUE(load());
    EXPECT_TRUE(boxes.shown().empty());

    ASSERT_EQ(canvas->sounds.length(), 4);
    const int32_t kinds[] = {window::AudioClip::kStream, window::AudioClip::kSample, window::AudioClip::kSong,
                             window::AudioClip::kSong};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<window::AudioClip*>(canvas->sounds[i])->getKind(), kinds[i]) << i;
    ASSERT_EQ(canvas->numbers.length(), 4);
    EXPECT_EQ(canvas->numbers[2], -3);
    EXPECT_EQ(canvas->numbers[3], INT32_MAX);
    ASSERT_EQ(canvas->strings.length(), 3);
    EXPECT_STREQ(canvas->strings.get(1)->c_str(), "two words");
    EXPECT_STREQ(canvas->strings.get(2)->c_str(), "12."); // a number as the engine writes a double

    ASSERT_EQ(canvas->offered.size(), 3u);
    EXPECT_EQ(canvas->offered[1].imageSlots, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(canvas->offered[2].imageSlots.empty());
    EXPECT_EQ(canvas->offered[2].numbers, (std::vector<int32_t>{5, 6}));
    auto* logo = dynamic_cast<sprite::ImageSprite*>(canvas->sprite("logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->x(), 400);
    EXPECT_EQ(logo->width(), 4);
    EXPECT_EQ(canvas->sprites->count(), 3);
    // Progress counted up to the total the counting pass found.
    EXPECT_EQ(canvas->itemCount.load(), 1 + 4 + 3); // "*x" is too short, "*xy" a stream
    EXPECT_EQ(canvas->progress.load(), canvas->itemCount.load());
}

TEST_F(DataLoaderTest, FiveHundredNumbersAreReadAndMoreAreAnError)
{
    std::string numbers;
    for (int i = 0; i < 500; ++i)
        numbers += std::to_string(i) + " ";
    manifest("<data> " + numbers + "<sprites> after Sprite 1 1");
    ASSERT_TRUE(load());
    EXPECT_EQ(canvas->numbers.length(), 500);
    EXPECT_NE(canvas->sprite("after"), nullptr);

    auto* again = new ListeningCanvas;
    std::swap(again, canvas);
    again->release();
    lang::ResourceFile::releaseGlobal();
    manifest("<data> " + numbers + "500 <sprites> after Sprite 1 1");
    EXPECT_FALSE(load());
    ASSERT_EQ(shownTexts().size(), 1u);
    EXPECT_EQ(shownTexts()[0], "Error: More than 500 numbers in a <data> section of +datfile");
    EXPECT_EQ(canvas->sprites, nullptr); // nothing of the failed load taken over
}

TEST_F(DataLoaderTest, ADuplicateNameIsReportedOnceAndTheNewerSpriteAnswers)
{
    manifest("<sprites> twin Sprite 1 1 twin Sprite 2 2 other NoSuchClass 3 3");
    ASSERT_TRUE(load());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Duplicate name in +datfile");
    EXPECT_EQ(boxes.shown()[0].text, "twin");
    EXPECT_EQ(canvas->sprites->count(), 2); // the unknown class is skipped
    EXPECT_EQ(canvas->sprite("twin"), canvas->sprites->elementAt(1));
}

TEST_F(DataLoaderTest, ADialogTakesItsChildrenFromItsSubManifest)
{
    manifest("<sprites> options DialogSprite:+options.txt 100 100 600 400 1 0",
             {{"options.txt", "<sprites> first RectButtonSprite 0 0 10 10 1 second RectButtonSprite 20 0 10 10 1"}});
    ASSERT_TRUE(load());
    auto* dialog = dynamic_cast<sprite::DialogSprite*>(canvas->sprite("options"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->modal);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(dialog->childCount(), 2);
    sprite::SpriteBase* first = dialog->childAt(0);
    EXPECT_STREQ(first->name.c_str(), "first");
    first->release();
    EXPECT_NE(dialog->sprite("second"), nullptr);
    EXPECT_EQ(canvas->sprite("first"), nullptr);
    EXPECT_EQ(canvas->sprites->count(), 1);
    EXPECT_EQ(canvas->itemCount.load(), 3);
}

TEST_F(DataLoaderTest, AManifestThatNamesItselfStopsAtTheNestingLimit)
{
    manifest("<sprites> loop DialogSprite:+datfile 0 0 10 10");
    EXPECT_TRUE(load());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Sub-manifests nested too deeply at +datfile");
    EXPECT_EQ(canvas->itemCount.load(), DataLoader::kMaxNesting + 1);
}

// Each container of one level names the next level's sub-manifest four
// times: without a bound on the reads of one load, eight levels make 4^7
// dialogs from a few hundred bytes of data (ten a level would never end).
TEST_F(DataLoaderTest, ContainersThatMultiplyTheirSubManifestsStopAtTheReadLimit)
{
    lang_test::ArchiveFixture::Items levels;
    for (int level = 1; level < DataLoader::kMaxNesting; ++level) {
        std::string text = "<sprites>";
        for (int i = 0; i < 4; ++i)
            text += " d" + std::to_string(i) + " DialogSprite:+level" + std::to_string(level + 1) + " 0 0 10 10 1 0";
        levels.push_back({"level" + std::to_string(level), text});
    }
    levels.push_back({"level" + std::to_string(DataLoader::kMaxNesting), "<sprites> leaf Sprite 1 1"});
    manifest("<sprites> root DialogSprite:+level1 0 0 10 10 1 0 after Sprite 1 1", levels);
    EXPECT_TRUE(load());
    // One message for the load, however many containers were refused.
    ASSERT_EQ(shownTexts().size(), 1u);
    EXPECT_EQ(shownTexts()[0].rfind("Error: Too many sub-manifests in one load at +level", 0), 0u);
    EXPECT_NE(canvas->sprite("after"), nullptr); // the top level goes on
    EXPECT_LE(canvas->itemCount.load(), 4 * (DataLoader::kMaxSubManifests + 1) + 2);
}

// Many containers name one long sub-manifest: within the read limit they
// would still make a hundred times the sprites of the data they come from
// (a few hundred kilobytes filling gigabytes), so the items of one load's
// sub-manifests are bounded too.
TEST_F(DataLoaderTest, ContainersSharingALongSubManifestStopAtTheItemLimit)
{
    constexpr int32_t kEntries = 150;
    constexpr int32_t kContainers = DataLoader::kMaxNestedItems / kEntries + 10;
    static_assert(kContainers < DataLoader::kMaxSubManifests);
    std::string longList = "<sounds>";
    for (int32_t i = 0; i < kEntries; ++i)
        longList += " s" + std::to_string(i) + ".wav";
    std::string text = "<sprites>";
    for (int32_t i = 0; i < kContainers; ++i)
        text += " d" + std::to_string(i) + " DialogSprite:+long 0 0 10 10 1 0";
    manifest(text + " after Sprite 1 1", {{"long", longList}});
    EXPECT_TRUE(load());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Error: Too many items in the sub-manifests of one load at +long"});
    EXPECT_NE(canvas->sprite("after"), nullptr); // the top level goes on
    EXPECT_LE(canvas->itemCount.load(), DataLoader::kMaxNestedItems + kContainers + 1);
}

// Each entry naming a picture and a mask makes its own copy of the picture:
// without a bound, a short manifest over one large picture and a few tiny
// masks takes gigabytes. The budget here is three copies of the picture.
TEST_F(DataLoaderTest, MaskedCopiesPastTheLoadsPixelBudgetAreRefusedWithOneMessage)
{
    manifest("<sprites> options DialogSprite:+sub 0 0 10 10 1 0"
             " c Sprite pic m3 0 0 d Sprite pic m4 0 0 e Sprite pic m5 0 0 plain Sprite pic 0 0",
             {{"pic", png(16, 16)}, {"m1", png(1, 1)}, {"m2", png(1, 1)}, {"m3", png(1, 1)}, {"m4", png(1, 1)},
              {"m5", png(1, 1)}, {"sub", "<sprites> a Sprite pic m1 0 0 b Sprite pic m2 0 0"}});
    DataLoader loader(folder.path().string().c_str(), canvas, nullptr);
    loader.maskedPixelBudget = 3 * 16 * 16;
    EXPECT_TRUE(loader.parse("+datfile"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Error: Masked pictures too large for one load at +datfile"});
    // The sub-manifest's two copies count: the top level has room for one.
    const struct {
        const char* name;
        int32_t width;
    } cases[] = {{"c", 16}, {"d", 0}, {"e", 0}, {"plain", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* made = static_cast<sprite::SpriteBase*>(loader.names->get(c.name));
        ASSERT_NE(made, nullptr); // the entry is made, without its picture
        EXPECT_EQ(made->getBounds().width, c.width);
    }
}

// Each picture a manifest names may take the memory of the largest one the
// decoders accept: a manifest of a few kilobytes naming many small files, or
// shown dialogs reading one sub-manifest again and again, took gigabytes.
// The pictures of one load keep within a budget, here two of 16 x 16, which
// a file named again (by an image pair, a sprite entry or a sub-manifest)
// does not spend. The first past it ends the decoding for the load, archive
// items, named files and packs alike, with one message; what came before
// keeps its picture and every entry is still made.
TEST_F(DataLoaderTest, PicturesPastTheLoadsDecodedPixelBudgetAreNotRead)
{
    writeFile("pack.bin", build({{"packed", png(1, 1)}}));
    manifest("<images> a +pic1 <sprites> s1 Sprite pic1 0 0 shown DialogSprite:+sub 0 0 10 10 0 1"
             " s2 Sprite pic2 0 0 s3 Sprite pic3 0 0 <images> later +small pack.bin <sprites> s4 Sprite packed 0 0",
             {{"pic1", png(16, 16)},
              {"pic2", png(16, 16)},
              {"pic3", png(16, 16)},
              {"small", png(1, 1)},
              {"sub", "<sprites> inner Sprite pic1 0 0"}});
    DataLoader loader(folder.path().string().c_str(), canvas, nullptr);
    loader.decodedPixelBudget = 2 * 16 * 16;
    EXPECT_TRUE(loader.parse("+datfile"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Error: Pictures too large for one load at +datfile"});
    auto* shown = static_cast<sprite::DialogSprite*>(loader.names->get("shown"));
    ASSERT_NE(shown, nullptr);
    const struct {
        const char* name;
        sprite::SpriteBase* made;
        int32_t width;
    } cases[] = {{"s1", static_cast<sprite::SpriteBase*>(loader.names->get("s1")), 16},
                 {"inner", shown->sprite("inner"), 16},
                 {"s2", static_cast<sprite::SpriteBase*>(loader.names->get("s2")), 16},
                 {"s3", static_cast<sprite::SpriteBase*>(loader.names->get("s3")), 0},
                 {"s4", static_cast<sprite::SpriteBase*>(loader.names->get("s4")), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.made, nullptr);
        EXPECT_EQ(c.made->getBounds().width, c.width);
    }
    auto* later = static_cast<window::ImageBase*>(loader.images.get("later"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getData(), nullptr);
}

// A picture's automask is decoded for it too, so the budget charges both: a
// small picture may bring a mask of the largest size.
TEST_F(DataLoaderTest, APicturesAutomaskCountsAgainstTheLoadsDecodedPixelBudget)
{
    manifest("<sprites> s1 Sprite pic1 0 0 s2 Sprite pic2 0 0 s3 Sprite pic3 0 0",
             {{"pic1", png(1, 1)},
              {"pic1_automask", png(16, 16)},
              {"pic2", png(1, 1)},
              {"pic2_automask", png(16, 16)},
              {"pic3", png(1, 1)},
              {"pic3_automask", png(16, 16)}});
    DataLoader loader(folder.path().string().c_str(), canvas, nullptr);
    loader.decodedPixelBudget = 2 * (1 + 16 * 16);
    EXPECT_TRUE(loader.parse("+datfile"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Error: Pictures too large for one load at +datfile"});
    const struct {
        const char* name;
        int32_t width;
    } cases[] = {{"s1", 1}, {"s2", 1}, {"s3", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* made = static_cast<sprite::SpriteBase*>(loader.names->get(c.name));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getBounds().width, c.width);
    }
}

TEST_F(DataLoaderTest, MissingManifests)
{
    lang::ResourceFile::releaseGlobal();
    archive.open({{"other", ""}});
    canvas->setup(folder.path().string().c_str(), nullptr, "+absent", -1);
    EXPECT_TRUE(canvas->load()); // an absent archive item reads as empty
    canvas->setup(folder.path().string().c_str(), nullptr, "absent.txt", -1);
    EXPECT_FALSE(canvas->load());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].text.rfind("Error Opening ", 0), 0u);
}

TEST_F(DataLoaderTest, AShutdownDuringTheParseStopsItAtTheNextItemWithoutAMessage)
{
    // The shutdown comes while a dialog's sub-manifest is parsed: neither
    // the rest of that sub-manifest nor the rest of the game is made.
    manifest("<sprites> first Sprite 1 1 options DialogSprite:+options.txt 0 0 10 10 1 0 last Sprite 2 2"
             "<images> late +late.png",
             {{"options.txt", "<sprites> ok ButtonSprite 0 0 next ButtonSprite 1 1"}, {"late.png", png(2, 2)}});
    canvas->shutDownAt = "ButtonSprite";
    EXPECT_FALSE(load());
    EXPECT_TRUE(boxes.shown().empty());
    std::vector<std::string> made;
    for (const auto& offer : canvas->offered)
        made.push_back(offer.spec);
    EXPECT_EQ(made, (std::vector<std::string>{"Sprite", "DialogSprite:+options.txt", "ButtonSprite"}));
    EXPECT_EQ(canvas->sprites, nullptr); // nothing of the cut load taken over
}

TEST_F(DataLoaderTest, CountingAndParsingALooseManifestOpenItOnce)
{
    const std::string path = writeFile("game.txt", "<sprites> a Sprite 1 1");
    archive.open({{"unused", ""}});
    DataLoader loader(folder.path().string().c_str(), canvas, nullptr);
    EXPECT_EQ(loader.countItems("game.txt"), 1);
    std::filesystem::remove(path);
    EXPECT_TRUE(loader.parse("game.txt"));
    EXPECT_EQ(loader.sprites->count(), 1);
}

TEST_F(DataLoaderTest, NamesFromTheDataStayInsideTheDataFolder)
{
    archive.open({{"unused", ""}});
    DataLoader loader("/data/game", nullptr, nullptr);
    const struct {
        const char* name;
        const char* path; // null: refused
    } cases[] = {
        {"title.png", "/data/game\\title.png"},
        {"art\\title.png", "/data/game\\art\\title.png"},
        {"..\\secret.txt", nullptr},
        {"art/../../secret.txt", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share", nullptr},
        {"C:\\Windows\\win.ini", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = loader.dataPath(c.name);
        ASSERT_EQ(path.has_value(), c.path != nullptr);
        if (path) {
            EXPECT_STREQ(path->c_str(), c.path);
        }
    }
    window::AudioClip* clip = loader.loadSound("..\\..\\x.wav", true);
    EXPECT_FALSE(clip->ensureLoaded());
    clip->release();
    EXPECT_THROW(
        {
            try {
                loader.openStream("../outside.txt");
            } catch (lang::Exception* error) {
                error->release();
                throw std::runtime_error("refused");
            }
        },
        std::runtime_error);
}

TEST_F(DataLoaderTest, AnAtNameTakesItsFileFromTheStoreAndFallsBackToTheArchive)
{
    testing_support::TempHome home;
    archive.open({{"photo", png(2, 2)}, {"alt.png", png(5, 5)}});
    auto* user = new sprite::User;
    user->open("Larder4");
    DataLoader withStore("", nullptr, user);
    DataLoader withoutStore("", nullptr, nullptr);

    window::ImageBase* fallback = withoutStore.loadImage("@photo");
    EXPECT_EQ(fallback->width, 2);
    fallback->release();
    user->setString("photo", "+alt.png");
    window::ImageBase* chosen = withStore.loadImage("@photo");
    EXPECT_EQ(chosen->width, 5);
    chosen->release();
    user->setString("photo", "missing.png"); // no such file: the archive item
    window::ImageBase* missing = withStore.loadImage("@photo");
    EXPECT_EQ(missing->width, 2);
    missing->release();
    user->release();
}

TEST_F(DataLoaderTest, ImagePacksLoadTheirPicturesAndRejectDamagedHeaders)
{
    archive.open({{"unused", ""}});
    const std::string good = build({{"one", png(3, 3)}, {"empty", ""}, {"two", png(4, 4)}});
    std::string over = good;
    over[4] = char(0x01), over[5] = char(0x00), over[6] = char(0x00), over[7] = char(0x00); // 16 MB
    std::string none = good;
    none[3] = 0;
    const std::string truncated = good.substr(0, good.size() - 10);
    std::string smallSize = good; // the file is whole, its size field a byte short
    smallSize[7] = char(uint8_t(smallSize[7]) - 1);
    struct Case {
        const char* file;
        std::string bytes;
        std::vector<std::string> images;
    };
    const Case cases[] = {
        {"good.bin", good, {"one", "two"}},
        {"over.bin", over, {}},
        {"none.bin", none, {}},
        {"truncated.bin", truncated, {"one"}},
        {"small-size.bin", smallSize, {"one"}},
        {"short.bin", good.substr(0, 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, c.bytes);
        DataLoader loader(folder.path().string().c_str(), nullptr, nullptr);
        loader.loadImagePack(c.file);
        EXPECT_EQ(loader.images.size(), int32_t(c.images.size()));
        for (const std::string& name : c.images) {
            auto* image = static_cast<window::ImageBase*>(loader.images.get(name.c_str()));
            ASSERT_NE(image, nullptr) << name;
            EXPECT_GT(image->width, 0);
        }
    }
}

TEST_F(DataLoaderTest, ASpritesPictureNotInTheImagesSectionIsTheArchiveItemWithItsAutomask)
{
    const std::string white = testing_support::makePng(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    manifest("<sprites> a Sprite masked 0 0 b Sprite plain 0 0",
             {{"masked", png(2, 2)}, {"masked_automask", white}, {"plain", png(2, 2)}});
    DataLoader loader("", nullptr, nullptr);
    ASSERT_TRUE(loader.parse("+datfile"));
    const struct {
        const char* name;
        uint32_t alpha; // a white mask makes the picture clear
    } cases[] = {{"masked", 0x00}, {"plain", 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* image = static_cast<window::ImageBase*>(loader.images.get(c.name));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->getData(), nullptr);
        EXPECT_EQ(image->getData()[0] >> 24, c.alpha);
    }
}

TEST_F(DataLoaderTest, APackInTheManifestCountsAsOneItem)
{
    writeFile("pack.bin", build({{"one", png(3, 3)}, {"two", png(4, 4)}}));
    manifest("<images> pack.bin <sprites> a Sprite one 0 0 b Sprite two 5 5");
    ASSERT_TRUE(load());
    EXPECT_EQ(canvas->itemCount.load(), 3);
    auto* b = dynamic_cast<sprite::ImageSprite*>(canvas->sprite("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 4);
}

// Dialogs whose sub-manifests read one image pack (every copy of a menu)
// share its pictures: each decoding takes a whole picture's memory.
TEST_F(DataLoaderTest, SubManifestsReadingOnePackShareItsPictures)
{
    writeFile("pack.bin", build({{"one", png(3, 3)}}));
    manifest("<sprites> first DialogSprite:+sub 0 0 10 10 1 0 second DialogSprite:+sub 0 0 10 10 1 0",
             {{"sub", "<images> pack.bin <sprites> child Sprite one 0 0"}});
    ASSERT_TRUE(load());
    window::ImageBase* pictures[2] = {};
    const char* dialogs[] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        auto* dialog = dynamic_cast<sprite::DialogSprite*>(canvas->sprite(dialogs[i]));
        ASSERT_NE(dialog, nullptr);
        auto* child = dynamic_cast<sprite::ImageSprite*>(dialog->sprite("child"));
        ASSERT_NE(child, nullptr);
        pictures[i] = child->image;
    }
    ASSERT_NE(pictures[0], nullptr);
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0]->width, 3);
}

// Each decoding of a file may take the memory of the largest picture, so a
// short manifest naming one file under many names must not decode it again
// for each: the names of one load share the first picture, however the file
// is spelt and whichever sub-manifest names it again.
TEST_F(DataLoaderTest, AFileNamedAgainInOneLoadSharesItsFirstPicture)
{
    window_test::FolderBesideProgram beside;
    beside.write("art/pic.png", png(3, 3));
    const std::string dir = beside.name();
    manifest("<images> first " + dir + "/art/pic.png again " + dir + "/./art//pic.png back " + dir +
                 "\\art\\pic.png item +item itemAgain +item masked +item|+mask maskedAgain +item|+mask"
                 " other +other <sprites> box DialogSprite:+sub 0 0 10 10 1 0",
             {{"item", png(2, 2)}, {"other", png(2, 2)}, {"mask", png(2, 2)}, {"sub", "<images> inner +item <sprites> child Sprite inner 0 0"}});
    DataLoader loader("", nullptr, nullptr);
    ASSERT_TRUE(loader.parse("+datfile"));
    auto picture = [&](const char* name) { return loader.images.get(name); };
    const struct {
        const char* name;
        const char* sameAs;
    } shared[] = {{"again", "first"}, {"back", "first"}, {"itemAgain", "item"}, {"maskedAgain", "masked"}};
    for (const auto& c : shared) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(picture(c.name), nullptr);
        EXPECT_EQ(picture(c.name), picture(c.sameAs));
    }
    EXPECT_EQ(static_cast<window::ImageBase*>(picture("first"))->width, 3);
    const struct {
        const char* name;
        const char* other;
    } distinct[] = {{"item", "other"}, {"item", "masked"}, {"item", "first"}};
    for (const auto& c : distinct) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(picture(c.name), picture(c.other));
    }
    auto* box = dynamic_cast<sprite::DialogSprite*>(static_cast<sprite::SpriteBase*>(loader.names->get("box")));
    ASSERT_NE(box, nullptr);
    auto* child = dynamic_cast<sprite::ImageSprite*>(box->sprite("child"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->image, picture("item"));
}

} // namespace
