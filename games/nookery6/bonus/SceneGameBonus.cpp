// The bonus round's set-up, its mode and the queries the flow shares.
#include "games/nookery6/bonus/SceneGameBonus.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierGroup.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/Sprite.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <array>

namespace nookery6 {

namespace {

constexpr int kConsoleSparkles = 3;
constexpr int kValueBlanks = 10;
constexpr float kOffScreen = 1000.0f;

Vantor::SmartPtr<Vantor::Sprite> newSprite(const std::string& section, const std::string& image)
{
    const auto& resources = Vantor::gApplication ? Vantor::gApplication->resourceManager() : nullptr;
    return Vantor::SmartPtr<Vantor::Sprite>(
        new Vantor::Sprite(0.0f, 0.0f, resources ? resources->getImage(section, image) : nullptr));
}

void setShown(Vantor::GameNode* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

SceneGameBonus::SceneGameBonus() = default;

SceneGameBonus::~SceneGameBonus()
{
    if (m_ShakeSound)
        m_ShakeSound->stop(true);
}

void SceneGameBonus::setMode(int mode_, int trip)
{
    mode = mode_;
    round = trip;
    clock = 0;
    countsDown = false;
}

void SceneGameBonus::onFirstShow()
{
    if (Vantor::gApplication && Vantor::gApplication->basicProperties())
        m_Tunables = DrawerTunables::read(*Vantor::gApplication->basicProperties());
    else
        m_Tunables.mend();
    SceneGameBase::onFirstShow();
    m_ShakeSound = new Vantor::SoundNode(Vantor::getSound("section_bonus", "SOUND_GRAB_DRAWER_AND_SHAKE"));

    m_ConsoleSparkles.clear();
    for (int i = 0; i < kConsoleSparkles; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> sparkle = newSprite("default", "HINT_SPARKLE");
        sparkle->setAlpha(0.0f);
        sparkle->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        sparkle->setPivotPoint(Vantor::AnchorPoint::kCenter);
        sparkle->becomeChildOf(this);
        m_ConsoleSparkles.push_back(sparkle);
    }

    hintCountLabel = requiredAs<Vantor::Label>("LABEL_NUM_HINTS");
    hintButton = requiredAs<Vantor::Button>("BUTTON_HINT");
    setShown(hintCountLabel.get(), false);
    setShown(hintButton.get(), false);
    setShown(required("BUTTON_MOREHINTS"), false);
    setShown(required("BonusTitle_UI"), true);
    setShown(required("RoundsComplete"), true);
    plainPicture("Scenegame White BG", 0xFFFFFFFFu);

    const auto& window = Vantor::gApplication ? Vantor::gApplication->gameWindow() : nullptr;
    const float windowWidth = window ? static_cast<float>(window->width) : 800.0f;
    if (lowTimeBar)
        lowTimeBar->setPosition(windowWidth - lowTimeBar->width() - 1.0f, 1.0f);
    setShown(required("UIBAR"), false);
    setShown(timerLabel.get(), false);
    setShown(required("BOTTOM_UIBAR"), true);

    m_ConsoleLabel = requiredAs<Vantor::Label>("LABEL_CONSOLE");
    if (m_ConsoleLabel) {
        m_ConsoleLabel->becomeChildOf(m_ConsoleLabel->parent());
        m_ConsoleLabel->setText(Vantor::UTF8String(""));
        m_ConsoleLabel->setVisible(true);
    }
    goodJobNode = required("GOOD_JOB");
    m_SetCheckmarks.clear();
    for (int n = 1; n <= 3; ++n) {
        Vantor::GameNode* checkmark = required("CONSOLE_BONUS_CHECKMARK_" + std::to_string(n));
        setShown(checkmark, false);
        m_SetCheckmarks.push_back(Vantor::SmartPtr<Vantor::GameNode>(checkmark));
    }
    m_Legend = requiredAs<Vantor::Sprite>("1_1_CALCULATING_LEGEND");
    setShown(m_Legend.get(), false);
    m_PutBackButton = requiredAs<Vantor::Button>("BUTTON_PUT_BACK");
    if (m_PutBackButton) {
        m_PutBackButton->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        m_PutBackButton->setVisible(false);
    }

    m_ValueBlanks.clear();
    for (int i = 0; i < kValueBlanks; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> blank = newSprite("section_bonus", "VALUEBLANK");
        blank->setVisible(false);
        blank->becomeChildOf(this);
        blank->setAnchorPoint(Vantor::AnchorPoint::kCenter);
        m_ValueBlanks.push_back(blank);
    }

    m_RunningTotalLabel = new Vantor::Label(kOffScreen, kOffScreen, 0.0f, 0.0f, Vantor::Label::kAutoWidth,
                                            Vantor::Label::findFont("default", "bonusfound20"));
    m_RunningTotalLabel->setAnchorPoint(Vantor::AnchorPoint::kCenter);
    m_RunningTotalLabel->setVisible(false);
    m_RunningTotalLabel->becomeChildOf(this);
    m_CounterLabel = requiredAs<Vantor::Label>("LABEL_TOTALCOUNT");
    if (m_CounterLabel) {
        m_CounterLabel->becomeChildOf(m_CounterLabel->parent());
        m_CounterLabel->setVisible(false);
    }

    m_CurrentSet = 1;
    m_CurrentSubset = 1;
    itemMovesUnderWay = 0;
    m_DrawerIdleMs = 0;
}

int SceneGameBonus::sumTrayValues(int third, int fourth, int fifth) const
{
    const int count = static_cast<int>(trayItems.size());
    auto value = [this](int i) { return trayItems[static_cast<std::size_t>(i)]->value(); };
    int sum = 0;
    if (count >= 1)
        sum += value(0);
    if (count >= 2)
        sum += value(1);
    // Each further position counts only while the entries before it
    // (0..2, 0..3, 0..4) are all there.
    const std::array<int, 3> positions{third, fourth, fifth};
    for (int k = 0; k < 3; ++k) {
        const int position = positions[static_cast<std::size_t>(k)];
        if (position != 0 && position < count && count >= k + 3)
            sum += value(position);
    }
    return sum;
}

bool SceneGameBonus::findVisiblePoint(const FindableItem& item, Vantor::Point_t<float>& point) const
{
    return findPointWhere(item, point, [&item](const Vantor::Point_t<float>& at) {
        if (!item.isInside(at))
            return false;
        for (Vantor::GameNode* node = item.nextSibling(); node; node = node->nextSibling()) {
            auto* junk = dynamic_cast<FindableItem*>(node);
            if (junk && junk->isVisible() && junk->isInside(at))
                return false;
        }
        return true;
    });
}

void SceneGameBonus::deliverLater(const std::string& message, int delayMs)
{
    if (!animationGroup()) {
        handleMessage(message, nullptr);
        return;
    }
    auto delay = Vantor::ModifierDelay::create(delayMs);
    delay->addChild(Vantor::createMethodModifier(this, &SceneGameBonus::deliverMessage, message));
    animationGroup()->addChild(delay);
}

void SceneGameBonus::playBonusSound(const std::string& name) const
{
    if (std::shared_ptr<Vantor::Sound> sound = Vantor::getSound("section_bonus", name))
        sound->play(1.0f, 0.0f, 1.0f, false);
}

Vantor::GameNode* SceneGameBonus::nudgeButtonNode() const { return required("BUTTON_NUDGE"); }

void SceneGameBonus::enableNudgeButton(bool on)
{
    if (auto* button = dynamic_cast<Vantor::Button*>(nudgeButtonNode()))
        button->setEnabled(on);
}

Vantor::GameNode* SceneGameBonus::uiBar() const { return required("UIBAR"); }

} // namespace nookery6
