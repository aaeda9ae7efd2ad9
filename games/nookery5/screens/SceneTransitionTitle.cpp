/*
 * Drives the title card through its phases. onActivated starts the card's fade and builds the
 * still invisible content; the end of that fade calls onFadeInDone, and from then on update counts
 * down two delays in turn, asks the loader and acts on a remembered click. close swaps the scenes
 * under the opaque card and fades it out, and the end of that fade calls finish. The phase field
 * decides what update may do, so it has to change before close is called.
 */
#include "games/nookery5/screens/SceneTransitionTitle.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/media/font/ResourceFont.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "games/nookery_shared/LoadProgress.h"

namespace nookery5 {

namespace {

constexpr int kContentFadeMs = 300;

} // namespace

SceneTransitionTitle::SceneTransitionTitle() : m_handCursor(Vantor::Button::kHandCursor, this)
{
    const Vantor::Point_t<float> size = screenSize();
    setSize(size.x, size.y);
    setDrawKind(kDrawColor);
    Vantor::Color black;
    black.setRGB(0);
    setColorRGB(black);
    // Starts transparent, so the card does not cover the screen left before its fade runs.
    setAlpha(0.0f);
}

SceneTransitionTitle::~SceneTransitionTitle()
{
    // close leaves the hand raised, so a card that was clicked away gives it back here.
    if (m_handCursor.raised)
        m_handCursor.withdraw();
}

void SceneTransitionTitle::fadeNode(Vantor::GraphicsSettings* node, float from, float to, int ms)
{
    if (node)
        animate(Vantor::ModifierAlpha::create(node, from, to, ms));
}

Vantor::SmartPtr<Vantor::Label> SceneTransitionTitle::makeLabel(float y, const Vantor::UTF8String& text)
{
    std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    // The wrap width leaves 100 on either side: a card 800 wide gives a label at x 400 that is 600
    // wide. The font is null when there is no resource manager.
    Vantor::SmartPtr<Vantor::Label> label(
        new Vantor::Label(width() / 2, y, width() - 200, 0.0f, Vantor::Label::kWordWrap,
                          resources ? Vantor::getFont(*resources, "default", "FontGeom") : nullptr));
    label->setAnchorPoint(4u);
    label->setAlignH(Vantor::Label::kCenter);
    label->setText(text);
    // Needs m_cardContent, which is why onActivated makes it before calling buildContent.
    label->becomeChildOf(m_cardContent.get());
    return label;
}

void SceneTransitionTitle::buildContent()
{
    const float middle = width() / 2;
    if (picture) {
        // A copy is placed and given a parent, so the starter's own sprite keeps its position and
        // parent.
        m_pictureCopy = new Vantor::Sprite(*picture);
        m_pictureCopy->setAnchorPoint(4u);
        m_pictureCopy->setPosition(middle, 105.0f);
        m_pictureCopy->becomeChildOf(m_cardContent.get());
    }
    m_titleLabel = makeLabel(180.0f, titleText);
    m_storyLabel = makeLabel(300.0f, storyText);
    std::shared_ptr<Vantor::ResourceManager> resources =
        Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    m_ornament =
        new Vantor::Sprite(middle, 400.0f, resources ? resources->getImage("default", "iTransitionOrnament") : nullptr);
    m_ornament->setAnchorPoint(4u);
    m_ornament->becomeChildOf(m_cardContent.get());
    m_promptLabel = makeLabel(550.0f, Vantor::UTF8String(Vantor::gameText("CLICK_TO_CONTINUE")));
    m_promptLabel->setScale(0.6f);
    m_promptLabel->setVisible(false);
}

void SceneTransitionTitle::onActivated()
{
    SceneTransition::onActivated();
    auto fadeIn = Vantor::ModifierAlpha::create(this, 0.0f, 1.0f, fadeMs);
    fadeIn->addChild(Vantor::createMethodModifier(this, &SceneTransitionTitle::onFadeInDone));
    animate(fadeIn);
    // The card is still see-through here, so the screen left must stay visible; update repeats
    // this while the card fades in.
    if (Vantor::SmartPtr<Vantor::Scene> left = sceneLeft())
        left->setVisible(true);
    m_cardContent = new Vantor::Sprite();
    m_cardContent->setName("CardContent");
    m_cardContent->becomeChildOf(this);
    m_cardContent->setAlpha(0.0f);
    buildContent();
    if (m_handCursor.raised)
        m_handCursor.withdraw();
}

bool SceneTransitionTitle::loaderDone() const { return nookery_shared::LoadProgress::loadingDone(); }

void SceneTransitionTitle::onFadeInDone() { phase = kShown; }

void SceneTransitionTitle::update(int elapsedMs)
{
    SceneTransition::update(elapsedMs);
    if (phase == kFadingIn)
        if (Vantor::SmartPtr<Vantor::Scene> left = sceneLeft())
            left->setVisible(true);
    // Neither delay runs during the fades, and a closing card cannot be closed a second time.
    if (phase != kShown)
        return;
    // The delays run one after the other and the overshoot is not carried over. With updates of
    // 400 ms, 1000 goes to 600, 200 and -200, which starts the content fade; the next update
    // begins on the 2000. contentDelayMs must start above 0, or the content never fades in.
    if (contentDelayMs > 0) {
        contentDelayMs -= elapsedMs;
        if (contentDelayMs <= 0) {
            fadeNode(m_cardContent.get(), 0.0f, 1.0f, kContentFadeMs);
            ++m_contentFades;
        }
    } else {
        promptDelayMs -= elapsedMs;
        // The loader is asked at each update until it is done; loadingDone then keeps the hand and
        // the prompt from being raised again.
        if (promptDelayMs <= 0 && !loadingDone) {
            loadingDone = loaderDone();
            if (loadingDone) {
                m_handCursor.raise();
                if (m_promptLabel) {
                    m_promptLabel->setVisible(true);
                    fadeNode(m_promptLabel.get(), 0.0f, 1.0f, kContentFadeMs);
                }
            }
        }
    }
    if (!clicked)
        return;
    // A click may come before the prompt delay has run out, so the loader is asked here as well.
    if (!loadingDone)
        loadingDone = loaderDone();
    if (!loadingDone)
        return;
    phase = kClosing;
    close();
}

void SceneTransitionTitle::close()
{
    swapScenes();
    auto fadeOut = Vantor::ModifierAlpha::create(this, 1.0f, 0.0f, fadeMs);
    fadeOut->addChild(Vantor::createMethodModifier<Vantor::SceneTransition>(this, &Vantor::SceneTransition::finish));
    animate(fadeOut);
    if (Vantor::SmartPtr<Vantor::Scene> left = sceneLeft())
        left->setVisible(false);
    if (Vantor::SmartPtr<Vantor::Scene> entered = sceneEntered())
        entered->setVisible(true);
    // A click can close the card before or during the content's fade, so this one starts from the
    // alpha reached, which may be 0.
    if (m_cardContent)
        fadeNode(m_cardContent.get(), m_cardContent->color().alpha(), 0.0f, fadeMs);
}

bool SceneTransitionTitle::onLeftDown(const Vantor::MouseMessageData&)
{
    clicked = true;
    return true;
}

} // namespace nookery5
