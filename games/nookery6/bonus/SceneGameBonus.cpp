// The bonus round's set-up, its mode and the queries the flow shares.
#include "games/nookery6/bonus/SceneGameBonus.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Rand.h"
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
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/bonus/JunkDrawerData.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery_shared/ScreenBackdrop.h"

#include <array>

namespace nookery6 {

namespace {

void setShown(Vantor::GameNode* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

Vantor::Rand& drawerRandom()
{
    static Vantor::Rand fallback;
    Vantor::Rand* random = Vantor::gApplication ? Vantor::gApplication->random().get() : nullptr;
    return random ? *random : fallback;
}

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

    hintCountLabel = requiredAs<Vantor::Label>("LABEL_NUM_HINTS");
    hintButton = requiredAs<Vantor::Button>("BUTTON_HINT");
    setShown(hintCountLabel.get(), false);
    setShown(hintButton.get(), false);
    setShown(required("BUTTON_MOREHINTS"), false);
    setShown(required("BonusTitle_UI"), true);
    setShown(required("RoundsComplete"), true);
    nookery_shared::plainPicture("Scenegame White BG", 0xFFFFFFFFu);

    const auto& window = Vantor::gApplication ? Vantor::gApplication->gameWindow() : nullptr;
    const float windowWidth = window ? static_cast<float>(window->width) : 800.0f;
    if (lowTimeBar)
        lowTimeBar->setPosition(windowWidth - lowTimeBar->width() - 1.0f, 1.0f);
    setShown(required("UIBAR"), false);
    setShown(timerLabel.get(), false);
    setShown(required("BOTTOM_UIBAR"), true);

    goodJobNode = required("GOOD_JOB");
    setUpPuzzleNodes();
    itemMovesUnderWay = 0;
    m_DrawerIdleMs = 0;
}

void SceneGameBonus::setUpItems()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    for (Vantor::SmartPtr<FindableItem>& item : JunkDrawerData::createJunkCopies(player ? player->currentTrip : 0))
        drawerItems.push_back(item);
    // One physics record per junk item, at the item's index.
    Vantor::Rand& random = drawerRandom();
    while (m_ShakeStructs.size() < drawerItems.size()) {
        ShakeStruct record;
        record.frictionScale = random.nextFloat(0.5f, 1.0f);
        renewDrift(record, m_Tunables, random);
        m_ShakeStructs.push_back(record);
    }
}

void SceneGameBonus::dropGoalItem()
{
    if (!m_GoalItem)
        return;
    m_GoalItem->setObsolete(true);
    m_GoalItem = nullptr;
}

namespace {

bool holds(const Vantor::GameNode& node, const Vantor::Point_t<float>& at);

// The first visible node of the subtree below node (node itself left out)
// that holds the point, or null; hidden nodes and everything below them are
// not drawn.
const Vantor::GameNode* subtreeCover(const Vantor::GameNode& node, const Vantor::Point_t<float>& at)
{
    for (const Vantor::GameNode* child = node.firstChild(); child; child = child->nextSibling())
        if (holds(*child, at))
            return child;
    return nullptr;
}

// Whether the node, shown, or a shown node below it holds the point.
bool holds(const Vantor::GameNode& node, const Vantor::Point_t<float>& at)
{
    return node.isVisible() && (node.isInside(at) || subtreeCover(node, at));
}

// The first visible node drawn after the node that holds the point, or
// null: among its own children, then everything after it and after each of
// its ancestors (the tree is drawn first child first).
const Vantor::GameNode* laterCover(const Vantor::GameNode& node, const Vantor::Point_t<float>& at)
{
    if (const Vantor::GameNode* cover = subtreeCover(node, at))
        return cover;
    for (const Vantor::GameNode* level = &node; level; level = level->parent())
        for (const Vantor::GameNode* later = level->nextSibling(); later; later = later->nextSibling())
            if (holds(*later, at))
                return later;
    return nullptr;
}

} // namespace

bool SceneGameBonus::findVisiblePoint(const FindableItem& item, Vantor::Point_t<float>& point) const
{
    // The node that covered the last point tried often covers the next one
    // too, so it is asked first: an item under one large node then costs one
    // walk of the nodes drawn after it, not one walk for each of its 500
    // points. The idle hint searches every good pick, so that walk per
    // point made the hint grow with the square of the drawer's junk.
    const Vantor::GameNode* cover = nullptr;
    return findPointWhere(item, point, [&item, &cover](const Vantor::Point_t<float>& at) {
        if (!item.isInside(at))
            return false;
        if (cover && holds(*cover, at))
            return false;
        cover = laterCover(item, at);
        return cover == nullptr;
    });
}

bool SceneGameBonus::isVisibleAt(const FindableItem& item, const Vantor::Point_t<float>& at) const
{
    return item.isInside(at) && !laterCover(item, at);
}

void SceneGameBonus::deliverLater(const std::string& message, int delayMs)
{
    if (!animationGroup()) {
        handleMessage(message, nullptr);
        return;
    }
    auto delivery = Vantor::createMethodModifier(this, &SceneGameBonus::deliverMessage, message);
    // Without a delay the message comes in the next frame, not a frame later.
    if (delayMs <= 0) {
        animationGroup()->addChild(delivery);
        return;
    }
    auto delay = Vantor::ModifierDelay::create(delayMs);
    delay->addChild(delivery);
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
