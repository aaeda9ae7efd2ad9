#include "games/larder/MyFrame.h"

#include "games/larder/LarderCanvas.h"
#include "games/larder/engine/AudioClip.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Graphics.h"
#include "games/larder/engine/Image.h"
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/ResourceString.h"
#include "platform/system/Folders.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

namespace larder {

namespace {

constexpr uint32_t kBackground = 0xFF50504Cu;

} // namespace

MyFrame::MyFrame()
{
    clientWidth = 800;
    clientHeight = 600;
}

MyFrame::~MyFrame()
{
    if (canvas)
        canvas->stop();
    loader.joinLoader();
    lang::release(canvas);
    lang::release(loadingPicture);
    lang::release(backBuffer);
    lang::release(barPicture);
}

bool MyFrame::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MyFrame") || Frame::isInstanceOf(className);
}

void MyFrame::findLoadingPicture()
{
    const std::string beside = platform::programFolder().string() + "/";
    for (const std::string& name :
         {beside + "loading.gif", beside + "loading.png", beside + "loading.jpg", std::string("+logo")}) {
        lang::release(loadingPicture);
        loadingPicture = new Image(lang::String(name.c_str()));
        if (loadingPicture->hasPixels())
            return;
    }
}

void MyFrame::showIcon()
{
    auto* icon = new Image(lang::String("+102"));
    if (icon->hasPixels())
        if (platform::Window* own = getFrameWindow())
            own->setIcon(icon->pixels(), icon->width, icon->height);
    icon->release();
}

bool MyFrame::init(Component* parent, const util::RectangleNM& bounds)
{
    create(parent, bounds);
    setBackground(Color(80, 80, 76));
    findLoadingPicture();
    barPicture = new Image(lang::String("+loading"));
    backBuffer = new Image(clientWidth, clientHeight, 0, true);
    pictureTop = (clientHeight - loadingPicture->height) / 2;
    if (platform::Window* own = getFrameWindow())
        own->setTitle(lang::getResourceString("IDS_GAMETITLE").c_str());
    showIcon();

    canvas = new LarderCanvas;
    canvas->create(this, util::RectangleNM(0, 0, clientWidth, clientHeight));
    canvas->setVisible(false);

    loader.setup("+datfile", lang::getResourceString("GAMENAME"));

    setVisible(true);
    canvas->setCursor(Cursor::waitCursor);
    if (platform::Window* own = getFrameWindow()) {
        own->setTimer(kLoadingTimer, kLoadingPeriodMs);
        loadingTimer = true;
    }
    loader.startLoading(this);
    canvas->requestFocus();
    return true;
}

bool MyFrame::startSoundSystem(int32_t mixBuffer, bool winmm)
{
    return AudioClip::initSound(nullptr, mixBuffer, winmm);
}

void MyFrame::setupCanvas(const lang::String& folder, sprite::User* user, const lang::String& manifestName)
{
    canvas->setup(folder, user, manifestName);
}

sprite::SaveFailureListener* MyFrame::saveFailureListener() { return canvas ? &canvas->saveNotice : nullptr; }

bool MyFrame::loadCanvas() { return canvas->initSound() && canvas->load(); }

void MyFrame::startCanvas()
{
    canvas->setCursor(Cursor::arrowCursor);
    canvas->start();
}

void MyFrame::showCanvas()
{
    canvasShown = true;
    canvas->setVisible(true);
    lang::ObjectLock lock(this, true);
    lang::release(loadingPicture);
    lang::release(backBuffer);
}

intptr_t MyFrame::windowProc(const platform::WindowEvent& event)
{
    using platform::WindowEventType;
    if (event.type == WindowEventType::Timer && event.id == kLoadingTimer) {
        ++tickCount;
        repaint();
        return 0;
    }
    if (event.type == WindowEventType::Restored && minimisedByDeactivate) {
        minimisedByDeactivate = false;
        setFullScreen(true, false);
    }
    if (event.type == WindowEventType::Posted && event.id == sprite::FrameLoader::WMP_CLOSE) {
        close();
        return 0;
    }
    return Frame::windowProc(event);
}

void MyFrame::paintLoading(Graphics* g)
{
    lang::ObjectLock lock(this, true);
    const int32_t items = canvas ? canvas->itemCount.load() : 0;
    const int32_t done = canvas ? canvas->loadedItems.load() : 0;
    if (loadingTimer && tickCount > kTicksBeforeStop && items > 0 && done >= items) {
        if (platform::Window* own = getFrameWindow())
            own->killTimer(kLoadingTimer);
        loadingTimer = false;
    }
    ++tickCount;
    if (!backBuffer)
        return;
    Graphics* back = backBuffer->getGraphics();
    // A picture that did not load draws nothing; the colour stands in only
    // where there is no picture at all.
    if (loadingPicture)
        back->drawImage(loadingPicture, (clientWidth - loadingPicture->width) / 2, pictureTop);
    else
        back->fillRect(0, 0, clientWidth, clientHeight, kBackground);
    if (barPicture && barPicture->hasPixels()) {
        const double fraction = items > 0 ? double(done) / items : 0.0;
        Graphics* bar = backBuffer->getGraphics();
        bar->clipRect(kBarX, kBarY, int32_t(barPicture->width * fraction), kBarClipHeight);
        bar->drawImage(barPicture, kBarX, kBarY);
        bar->dispose();
        bar->release();
    }
    back->dispose();
    back->release();
    g->drawImage(backBuffer, 0, 0);
}

void MyFrame::onActivate(bool active)
{
    if (canvas) {
        if (active)
            canvas->resumeAudio();
        else
            canvas->pauseAudio();
    }
    // A full-screen game steps aside for the program that took the focus:
    // the desktop's mode comes back and the window is minimised, until it
    // is restored. A deactivation the window has answered already (the
    // player brought it straight back) leaves it as it is, and a window the
    // manager minimised is not asked again: that request could reach the
    // manager after the player brought the window back.
    platform::Window* own = getFrameWindow();
    if (!active && fullScreen && !(own && own->hasKeyboardFocus())) {
        const bool wasMinimised = own && own->isMinimised();
        setFullScreen(false, true);
        if (own && !wasMinimised)
            own->minimise();
        minimisedByDeactivate = true;
    }
    Frame::onActivate(active);
}

void MyFrame::saveBeforeExit()
{
    // Until the canvas shows, the loader thread may still be choosing the
    // profile and reading its record: a save from here would race it, and
    // could write the fresh record over the profile's stored one. Nothing
    // has been played before then, so nothing is lost by not saving.
    if (canvas && canvasShown)
        canvas->saveProgress();
}

void MyFrame::exit()
{
    saveBeforeExit();
    loader.recordCleanExit();
    Frame::exit();
}

// Every way out ends here: the profile is saved, the clean exit recorded,
// the canvas's threads and the loader ended before the window goes.
void MyFrame::close()
{
    saveBeforeExit();
    if (canvas)
        canvas->stop();
    loader.recordCleanExit();
    loader.joinLoader();
    Frame::close();
}

void MyFrame::onDestroy()
{
    if (platform::Window* own = getFrameWindow())
        own->killTimer(kLoadingTimer);
    loadingTimer = false;
}

} // namespace larder
