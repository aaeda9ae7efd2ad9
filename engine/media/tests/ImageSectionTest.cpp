/*
 * Checks pictures loaded as resources, from a resource file and the pictures it names to images
 * with frames. The fixture writes the same files loose or into an archive; the manager reads the
 * resource file, loads the section on its loader thread, and is asked for images once loading has
 * ended. A second test builds image resources by hand and follows how they share a loader and when
 * the manager drops it.
 */
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/image/ResourceImage.h"

#include "engine/frame/files/ArchiveWriter.h"
#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/LogCapture.h"
#include "testing/RecordingRenderer.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// The engine as a game starts it: factory, Lua, renderer, resource manager.
class ImageSections : public ::testing::TestWithParam<bool> {
protected:
    // The pictures loose, or in "data.dat" read in the archive mode.
    void writeData(const std::vector<testing_support::DataFile>& files, bool archived)
    {
        if (!archived) {
            for (const auto& file : files)
                data.write(file.name, file.bytes);
            return;
        }
        // The writer has to be closed before FileArchive opens the file, as entries are read from
        // the finished archive. A failed ASSERT leaves only this method, not the test that called
        // it.
        Vantor::ArchiveWriter writer((data.path() / "data.dat").string());
        for (const auto& file : files)
            ASSERT_TRUE(writer.addEntry(file.name, file.bytes, false));
        ASSERT_TRUE(writer.close());
        setApplicationArchive(std::make_shared<FileArchive>("data.dat", ModeZip));
    }

    // Members are built in this order and destroyed in reverse, so the folder and the log capture
    // exist before the engine starts and outlast it.
    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::ResourceEngine engine;
    // Refers to the engine's own pointer, so it has to be declared after engine.
    std::shared_ptr<ResourceManager>& manager = engine.manager;
};

TEST_P(ImageSections, SectionOfPicturesLoadsOnTheLoaderThread)
{
    auto files = testing_support::imageSectionFiles("pictures", 8, 16);
    // One damaged picture: its resource fails, the section still completes.
    files[1].bytes = files[1].bytes.substr(0, files[1].bytes.size() / 2);
    writeData(files, GetParam());
    manager->addResourceFile("resources.xml");
    manager->loadResourceFiles();
    ASSERT_TRUE(manager->startLoading("pictures"));
    manager->waitForLoading(1);
    // Progress reaches 1 although image1 fails: a failed resource counts as finished.
    EXPECT_FLOAT_EQ(manager->getLoadProgress(), 1.0f);
    auto section = manager->section("pictures");
    ASSERT_TRUE(section);
    // The damaged picture stays in the section with its error state, while getImage gives null for
    // it.
    EXPECT_EQ(section->resource("image1")->state(), ResourceObject::kInvalidFormat);
    EXPECT_FALSE(manager->getImage("pictures", "image1"));
    // Section and name may be given as one string with a colon or as two arguments.
    auto png = manager->getImage("pictures:image0");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->frameCount(), 4);
    auto jpeg = manager->getImage("pictures", "image3");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->frame(0)->width(), 16);
    EXPECT_TRUE(log.contains("image1"));
}

INSTANTIATE_TEST_SUITE_P(LooseOrArchived, ImageSections, ::testing::Bool());

TEST(ImageResourceLoaders, ResourcesOfOneFileShareOneDecoder)
{
    testing_support::DataFolder data;
    data.write("a.png", testing_support::makePng(2, 2, std::vector<std::uint32_t>(4, 0xFF000000)));
    auto renderer = testing_support::RecordingRenderer::create();
    auto manager = std::make_shared<ResourceManager>();
    auto first = std::make_shared<ResourceImage>(renderer, "a.png", "", 1, ResourceImage::kPaddingAsRenderer);
    // Only the letter case, frame count and padding differ. These do not make it another file, so
    // both resources use one loader; a mask file does.
    auto second = std::make_shared<ResourceImage>(renderer, "A.PNG", "", 2, ResourceImage::kNoPadding);
    first->addLoaders(manager.get());
    second->addLoaders(manager.get());
    EXPECT_EQ(manager->loaderCount(), 1u);
    EXPECT_TRUE(first->isSameFile(*second));
    EXPECT_FALSE(first->isSameFile(ResourceImage(renderer, "a.png", "mask.png", 1, 0)));
    first->load(manager.get());
    second->load(manager.get());
    EXPECT_EQ(second->image()->frameCount(), 2);
    // Both resources have to be loaded first: pruning drops the shared loader once neither needs
    // it any more.
    manager->pruneLoaders();
    EXPECT_EQ(manager->loaderCount(), 0u);
}

} // namespace
