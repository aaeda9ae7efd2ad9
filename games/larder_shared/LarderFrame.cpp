/*
 * Takes an older game's window from creation to exit, on two threads. init makes the window, the
 * pictures and the canvas, then starts the loader; until the canvas shows, a timer on the window's
 * thread keeps redrawing the progress bar. When loading ends, showCanvas runs on the loader
 * thread, sets canvasShown and posts a message, and windowProc answers by swapping the loading
 * timer for the tick timer if the row has a period. paint and exit both go by canvasShown, and the
 * object lock guards the loading picture, which one thread draws and the other releases.
 */
#include "games/larder_shared/LarderFrame.h"

#include "games/larder_shared/LarderCanvas.h"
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

namespace larder_shared {

namespace {

// An image with pixels, or null (the failed attempt released).
window::ImageBase* readable(window::ImageBase* image)
{
    if (image->getData())
        return image;
    image->release();
    return nullptr;
}

// Unlike the loading picture, the two bar pictures are kept even when they turn out to have no
// pixels, so paintLoading has to ask before it draws them.
bool hasPixels(window::ImageBase* image) { return image && image->getData(); }

} // namespace

LarderFrame::LarderFrame(const FrameRow& row) : m_row(row)
{
    // The loading screen is centred on this size and init gives the canvas the same rectangle, so
    // both follow from these two values.
    m_clientWidth = 800;
    m_clientHeight = 600;
}

LarderFrame::~LarderFrame()
{
    // If the canvas has shown, showCanvas has already let the loading picture go; the bar pictures
    // are held until here.
    lang::release(loadingPicture);
    lang::release(barBackPicture);
    lang::release(barPicture);
}

bool LarderFrame::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MyFrame") || LoaderFrame2::isInstanceOf(className);
}

// Null before init has made the canvas, or if the canvas is of another class; callers must check.
LarderCanvas* LarderFrame::gameCanvas() const { return dynamic_cast<LarderCanvas*>(canvas); }

sprite::SaveFailureListener* LarderFrame::saveFailureListener()
{
    // The listener is a member of the canvas, so the pointer is good only as long as the canvas
    // lives.
    LarderCanvas* game = gameCanvas();
    return game ? &game->saveNotice : nullptr;
}

void LarderFrame::findLoadingPicture()
{
    // Beside the program, not in the working folder.
    const std::filesystem::path beside = platform::programFolder();
    for (const char* file : {"loading.gif", "loading.png", "loading.jpg"}) {
        const std::filesystem::path path = beside / file;
        if (!std::filesystem::exists(path))
            continue;
        // A file that exists but gives no pixels does not end the search: with a broken
        // loading.gif and a good loading.png, the png is used.
        if ((loadingPicture = readable(new window::ImageWinDX(path.string().c_str()))))
            return;
    }
    // This may come out null as well; init then uses 0 for the top and paintLoading fills the
    // window with the background colour.
    loadingPicture = readable(new window::ImageWinDX("+logo"));
}

void LarderFrame::showIcon()
{
    platform::Window* own = getFrameWindow();
    if (!own || !m_row.iconPicture)
        return;
    auto* icon = new window::ImageWinDX(m_row.iconPicture);
    // A picture without pixels leaves the window's icon as it was.
    if (const uint32_t* pixels = icon->getData())
        own->setIcon(pixels, icon->width, icon->height);
    icon->release();
}

bool LarderFrame::init(window::Component* parent, const util::RectangleNM& bounds)
{
    if (!create(parent, bounds))
        return false;
    setBackground(window::ColorWin32(kBackground));
    findLoadingPicture();
    if (m_row.barBackPicture)
        barBackPicture = new window::ImageWinDX(m_row.barBackPicture);
    barPicture = new window::ImageWinDX("+loading");
    // With 600 rows and a picture 400 high the top is 100. A picture 700 high gives -50, so it
    // loses the same amount above and below.
    loadingPictureTop = loadingPicture ? (m_clientHeight - loadingPicture->height) / 2 : 0;
    if (platform::Window* own = getFrameWindow())
        own->setTitle(lang::getResourceString("IDS_GAMETITLE").c_str());
    showIcon();

    LarderCanvas* game = m_row.makeCanvas();
    game->setFrame(this);
    game->create(this, util::RectangleNM(0, 0, m_clientWidth, m_clientHeight));
    setup(game, "+datfile", lang::getResourceString("REGISTRYNAME"));
    game->release(); // the frame holds it from here
    setVisible(true);
    canvas->setCursor(window::Cursor::waitCursor);
    if (platform::Window* own = getFrameWindow())
        own->setTimer(kLoadingTimer, kLoadingPeriodMs);
    // This comes last of the setup steps because the loader thread works beside this one from here
    // on, while the timer's paints already use the pictures and the canvas.
    startLoading();
    canvas->requestFocus();
    return true;
}

void LarderFrame::paint(window::Graphics* g)
{
    if (!canvasShown)
        paintLoading(g);
}

void LarderFrame::paintLoading(window::Graphics* g)
{
    // showCanvas takes the same lock before it releases the loading picture; without it the
    // picture could go away in the middle of this drawing.
    lang::ObjectLock lock(this, true);
    if (loadingPicture)
        g->drawImage(loadingPicture, (m_clientWidth - loadingPicture->width) / 2, loadingPictureTop);
    else
        g->fillRect(0, 0, m_clientWidth, m_clientHeight, kBackground);
    if (hasPixels(barBackPicture))
        g->drawImage(barBackPicture, m_row.barX, m_row.barY);
    if (!hasPixels(barPicture) || !canvas)
        return;
    const int32_t total = canvas->itemCount.load();
    // The share of items loaded sets the visible width: 30 of 120 items is 0.25, so a bar 400 wide
    // shows its first 100 pixels. While the total is still 0 the bar stays empty and nothing is
    // divided by zero.
    const double fraction = total > 0 ? double(canvas->progress.load()) / total : 0.0;
    // The clip is set on a second graphics object, so g itself is not narrowed for whatever is
    // drawn after this.
    window::Graphics* clipped = g->create();
    if (!clipped)
        return;
    clipped->clipRect(m_row.barX, m_row.barY, int32_t(barPicture->width * fraction), 100);
    clipped->drawImage(barPicture, m_row.barX, m_row.barY);
    clipped->dispose();
    clipped->release();
}

void LarderFrame::showCanvas()
{
    // On the loader thread: the window's thread switches the timers.
    canvasShown = true;
    if (platform::Window* own = getFrameWindow())
        platform::postWindowMessage(own, WMP_CANVAS_SHOWN);
    LoaderFrame2::showCanvas();
    // Waits for a loading paint that is still under way, since that paint may be drawing this
    // picture.
    lang::ObjectLock lock(this, true);
    lang::release(loadingPicture);
}

intptr_t LarderFrame::windowProc(const platform::WindowEvent& event)
{
    using platform::WindowEventType;
    if (event.type == WindowEventType::Timer && event.id == kLoadingTimer) {
        // The repaint reaches paintLoading, which reads the progress counters afresh, so the
        // loader thread never has to draw the bar itself.
        repaint();
        return 0;
    }
    // Only a ticked canvas owns this timer number; others pass it on.
    if (event.type == WindowEventType::Timer && event.id == kTickTimer && m_row.tickPeriodMs > 0) {
        if (canvas)
            canvas->tick();
        return 0;
    }
    if (event.type == WindowEventType::Posted && event.id == WMP_CANVAS_SHOWN) {
        if (platform::Window* own = getFrameWindow()) {
            // The loading timer goes in every case; the tick timer starts only for a row with a
            // period, the same test the tick branch above makes.
            own->killTimer(kLoadingTimer);
            if (m_row.tickPeriodMs > 0)
                own->setTimer(kTickTimer, m_row.tickPeriodMs);
        }
        return 0;
    }
    return LoaderFrame2::windowProc(event);
}

void LarderFrame::onActivate(bool active)
{
    if (LarderCanvas* game = gameCanvas())
        game->frameActivated(active);
    LoaderFrame2::onActivate(active);
}

void LarderFrame::exit()
{
    // Until the canvas shows, the loader thread may still be choosing the
    // profile and reading its record: a save from here would race it, and
    // could write the fresh record over the profile's stored one. Nothing
    // has been played before then, so nothing is lost by not saving.
    LarderCanvas* game = gameCanvas();
    if (game && canvasShown)
        game->saveBeforeExit();
    LoaderFrame2::exit();
}

} // namespace larder_shared
