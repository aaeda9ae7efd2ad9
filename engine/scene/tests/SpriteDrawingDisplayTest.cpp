// Sprite trees drawn through the OpenGL renderer on a real X display.
#include "engine/media/opengl/ImageDataOpenGL.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "testing/OpenGLRendererFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <thread>

using namespace Vantor;
using testing_support::kSize;
using testing_support::near;
using testing_support::Picture;
using testing_support::pixelOf;
using testing_support::RendererOpenGLTest;

TEST_F(RendererOpenGLTest, DrawsATreeOfSpritesLikeTheGoldenPicture)
{
    // Four quadrants show any flip or turn of the texture.
    auto quadrants = gl().createImage("quadrants", 16, 16, false);
    const ImageFrame& frame = *quadrants->frame(0);
    ImageFrame::fillPixels(frame, 0, 0, 8, 8, 0xFFFF0000u);
    ImageFrame::fillPixels(frame, 8, 0, 8, 8, 0xFF00FF00u);
    ImageFrame::fillPixels(frame, 0, 8, 8, 8, 0xFF0000FFu);
    ImageFrame::fillPixels(frame, 8, 8, 8, 8, 0xFFFFFFFFu);

    SmartPtr<GameTree> root(new GameTree());
    auto* background = new Sprite(0.0f, 0.0f, quadrants);
    background->setScale(2.0f);
    background->becomeChildOf(root.get());
    auto* turned = new Sprite(48.0f, 16.0f, solidImage(16, 8, 0x80FFFF00u));
    turned->setAnchorPoint(AnchorPoint::kCenter);
    turned->setRotation(0.5f);
    turned->becomeChildOf(root.get());
    // A larger child drawn additively, clipped to the group's 12 x 12 (the
    // clip shape lies in the parent's space).
    auto* group = new Sprite(6.0f, 40.0f, 12.0f, 12.0f);
    group->setClipRect({6.0f, 40.0f, 12.0f, 12.0f});
    group->becomeChildOf(root.get());
    auto* clipped = new Sprite(-4.0f, -4.0f, solidImage(24, 24, 0xFF4080C0u));
    clipped->setBlendMode(kBlendAdditive);
    clipped->becomeChildOf(group);
    auto* small = new Sprite(40.0f, 40.0f, quadrants);
    small->becomeChildOf(root.get());
    auto* outline = new Sprite(24.0f, 36.0f, 12.0f, 20.0f);
    outline->setDrawKind(GraphicsSettings::kDrawLines);
    outline->setColor32(0xFFFF8000u);
    outline->becomeChildOf(root.get());
    // A glyph-like picture: its alpha shapes it, the sprite's colour fills it.
    auto glyph = solidImage(8, 8, 0xFF102030u);
    ImageFrame::fillPixels(*glyph->frame(0), 2, 2, 4, 4, 0x00102030u);
    glyph->frame(0)->imageData()->setAlphaOnly(true);
    auto* tinted = new Sprite(4.0f, 54.0f, glyph);
    tinted->setColor32(0xFF00FFFFu);
    tinted->becomeChildOf(root.get());

    drawFrame(0xFF202020u, [&](Graphics& graphics) { TaskRender::drawNode(*root, graphics); });
    EXPECT_TRUE(testing_support::matchesGolden(backBuffer(), QM_GOLDEN_DIR "/sprite_tree.png", 8));
}

TEST_F(RendererOpenGLTest, AnImageDrawnIntoIsShownUpright)
{
    // 16 x 8 in a square texture of 16 x 16: red above, blue below.
    auto image = gl().createRenderImage("label", 16, 8, true);
    ASSERT_EQ(1, image->frameCount());
    auto graphics = image->createGraphics();
    graphics->beginFrame();
    graphics->setColor32(0xFFFF0000u);
    graphics->drawRect({0.0f, 0.0f, 16.0f, 4.0f});
    graphics->setColor32(0xFF0000FFu);
    graphics->drawRect({0.0f, 4.0f, 16.0f, 4.0f});
    ASSERT_TRUE(graphics->endFrame());

    SmartPtr<GameTree> root(new GameTree());
    (new Sprite(0.0f, 0.0f, image))->becomeChildOf(root.get());
    drawFrame(0xFF000000u, [&](Graphics& main) { TaskRender::drawNode(*root, main); });
    const Picture picture = backBuffer();
    EXPECT_TRUE(near(0xFFFF0000u, picture.at(8, 1)));
    EXPECT_TRUE(near(0xFF0000FFu, picture.at(8, 6)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(8, 10))) << "nothing below the image";

    // Pixels written into the image are the picture the next pass draws
    // over, and that pass comes back into them the same way up.
    auto data = image->frame(0)->imageData();
    ASSERT_TRUE(ImageFrame::fillPixels(*image->frame(0), 0, 0, 16, 8, 0xFF00FF00u));
    graphics->beginFrame();
    graphics->setColor32(0xFFFFFFFFu);
    graphics->drawRect({0.0f, 0.0f, 16.0f, 2.0f});
    ASSERT_TRUE(graphics->endFrame());
    EXPECT_TRUE(near(0xFFFFFFFFu, pixelOf(*data, 8, 0)));
    EXPECT_TRUE(near(0xFF00FF00u, pixelOf(*data, 8, 7)));
}
