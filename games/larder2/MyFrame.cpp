#include "games/larder2/MyFrame.h"

#include "games/larder2/Larder2Canvas.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/window/ColorWin32.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageWinDX.h"
#include "platform/system/Folders.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

#include <filesystem>

namespace larder2 {

namespace {

// An image with pixels, or null (the failed attempt released).
window::ImageBase* readable(window::ImageBase* image)
{
    if (image->getData())
        return image;
    image->release();
    return nullptr;
}

bool hasPixels(window::ImageBase* image) { return image && image->getData(); }

} // namespace

MyFrame::MyFrame()
{
    m_clientWidth = 800;
    m_clientHeight = 600;
}

MyFrame::~MyFrame()
{
    lang::release(loadingPicture);
    lang::release(barPicture);
}

bool MyFrame::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MyFrame") || LoaderFrame2::isInstanceOf(className);
}

Larder2Canvas* MyFrame::gameCanvas() const { return dynamic_cast<Larder2Canvas*>(canvas); }

void MyFrame::findLoadingPicture()
{
    // Beside the program, not in the working folder.
    const std::filesystem::path beside = platform::programFolder();
    for (const char* file : {"loading.gif", "loading.png", "loading.jpg"}) {
        const std::filesystem::path path = beside / file;
        if (!std::filesystem::exists(path))
            continue;
        if ((loadingPicture = readable(new window::ImageWinDX(path.string().c_str()))))
            return;
    }
    loadingPicture = readable(new window::ImageWinDX("+logo"));
}

bool MyFrame::init(window::Component* parent, const util::RectangleNM& bounds)
{
    if (!create(parent, bounds))
        return false;
    setBackground(window::ColorWin32(kBackground));
    findLoadingPicture();
    barPicture = new window::ImageWinDX("+loading");
    loadingPictureTop = loadingPicture ? (m_clientHeight - loadingPicture->height) / 2 : 0;
    if (platform::Window* own = getFrameWindow()) {
        own->setTitle(lang::getResourceString("IDS_GAMETITLE").c_str());
        auto* icon = new window::ImageWinDX("+102");
        if (const uint32_t* pixels = icon->getData())
            own->setIcon(pixels, icon->width, icon->height);
        icon->release();
    }
    auto* game = new Larder2Canvas;
    game->setFrame(this);
    game->create(this, util::RectangleNM(0, 0, m_clientWidth, m_clientHeight));
    setup(game, "+datfile", lang::getResourceString("REGISTRYNAME"));
    game->release(); // the frame holds it from here
    setVisible(true);
    canvas->setCursor(window::Cursor::waitCursor);
    if (platform::Window* own = getFrameWindow())
        own->setTimer(kLoadingTimer, kLoadingPeriodMs);
    startLoading();
    canvas->requestFocus();
    return true;
}

void MyFrame::paint(window::Graphics* g)
{
    if (!canvasShown)
        paintLoading(g);
}

void MyFrame::paintLoading(window::Graphics* g)
{
    lang::ObjectLock lock(this, true);
    if (loadingPicture)
        g->drawImage(loadingPicture, (m_clientWidth - loadingPicture->width) / 2, loadingPictureTop);
    else
        g->fillRect(0, 0, m_clientWidth, m_clientHeight, kBackground);
    if (!hasPixels(barPicture) || !canvas)
        return;
    const int32_t total = canvas->itemCount.load();
    const double fraction = total > 0 ? double(canvas->progress.load()) / total : 0.0;
    window::Graphics* clipped = g->create();
    if (!clipped)
        return;
    clipped->clipRect(kBarX, kBarY, int32_t(barPicture->width * fraction), 100);
    clipped->drawImage(barPicture, kBarX, kBarY);
    clipped->dispose();
    clipped->release();
}

void MyFrame::showCanvas()
{
    // On the loader thread: the window's thread stops the loading timer.
    canvasShown = true;
    if (platform::Window* own = getFrameWindow())
        platform::postWindowMessage(own, WMP_CANVAS_SHOWN);
    LoaderFrame2::showCanvas();
    lang::ObjectLock lock(this, true);
    lang::release(loadingPicture);
}

intptr_t MyFrame::windowProc(const platform::WindowEvent& event)
{
    using platform::WindowEventType;
    if (event.type == WindowEventType::Timer && event.id == kLoadingTimer) {
        repaint();
        return 0;
    }
    if (event.type == WindowEventType::Posted && event.id == WMP_CANVAS_SHOWN) {
        if (platform::Window* own = getFrameWindow())
            own->killTimer(kLoadingTimer);
        return 0;
    }
    return LoaderFrame2::windowProc(event);
}

void MyFrame::onActivate(bool active)
{
    if (Larder2Canvas* game = gameCanvas()) {
        if (active)
            game->resumeAudio();
        else
            game->pauseAudio();
    }
    LoaderFrame2::onActivate(active);
}

void MyFrame::exit()
{
    if (Larder2Canvas* game = gameCanvas())
        game->saveProgress();
    LoaderFrame2::exit();
}

} // namespace larder2
