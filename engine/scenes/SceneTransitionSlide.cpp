/*
 * Moves two holder nodes with line modifiers and draws each scene at its holder's position. The
 * first update that finds the loader idle swaps the scenes, picks a path from kPaths and starts
 * the modifiers; later updates do nothing. A separate delay of the same length calls finish, which
 * requests the scene entered from the manager.
 */
#include "engine/scenes/SceneTransitionSlide.h"

#include "engine/frame/core/Rand.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/media/AnchorPoint.h"
#include "engine/media/Graphics.h"
#include "engine/scene/ModifierDelay.h"
#include "engine/scene/ModifierLocation.h"
#include "engine/scene/ModifierMethod.h"
#include "engine/scene/TaskRender.h"
#include "platform/system/Clock.h"

namespace Vantor {

namespace {

// Per direction: the axes moved and, in screen sizes, where the scene left
// goes to (the scene entered starts at the opposite point).
struct SlidePath {
    bool moveX;
    bool moveY;
    float leftToX;
    float leftToY;
};

// Indexed by m_direction. Row 1 sends the scene left to (0, 1), one screen height along y, so the
// scene entered starts at (0, -1) and only y moves. Row 4 has no offset, so nothing travels.
constexpr SlidePath kPaths[9] = {
    {true, true, 1, 1},   {false, true, 0, 1}, {true, true, -1, 1},  {true, false, 1, 0},  {true, true, 0, 0},
    {true, false, -1, 0}, {true, true, 1, -1}, {false, true, 0, -1}, {true, true, -1, -1},
};

} // namespace

SceneTransitionSlide::SceneTransitionSlide() : m_leftHolder(new GameNode()), m_enteredHolder(new GameNode())
{
    addComponent(m_leftHolder, false);
    addComponent(m_enteredHolder, false);
}

void SceneTransitionSlide::setDirectionWord(const std::string& word)
{
    // An unknown word gives a negative kind and leaves the direction as it was.
    int kind = AnchorPoint::kindOf(word);
    if (kind >= 0)
        m_direction = kind;
}

void SceneTransitionSlide::readProperties(const PropertyNode* node)
{
    SceneTransition::readProperties(node);
    if (!node)
        return;
    if (node->hasProperty("direction"))
        setDirectionWord(node->getText("direction"));
    if (node->hasProperty("time"))
        m_time = propertyToInteger(node->getPropertyPtr("time"));
    if (node->hasProperty("moveprevious"))
        m_movePrevious = node->getBoolean("moveprevious");
    if (node->hasProperty("movenext"))
        m_moveNext = node->getBoolean("movenext");
}

void SceneTransitionSlide::readLua(const LuaVar& table)
{
    SceneTransition::readLua(table);
    std::string word;
    if (table.readField("direction", word))
        setDirectionWord(word);
    table.readField("time", m_time);
    table.readField("moveprevious", m_movePrevious);
    table.readField("movenext", m_moveNext);
}

void SceneTransitionSlide::update(int)
{
    // The slide starts once; until the loader is done this is asked again every frame.
    if (m_started || loaderBusy())
        return;
    swapScenes();
    m_started = true;
    Point_t<float> size = screenSize();
    // Gives the odd rows 1, 3, 5 and 7, which move along one axis: a draw of 2 gives row 5. The
    // draw must stay below 4, since 4 would give 9, past the end of the table.
    if (m_direction == kNone)
        m_direction = 2 * Random(static_cast<uint32_t>(platform::timeGetTime())).nextInt(0, 4) + 1;
    const SlidePath& path = kPaths[m_direction];
    if (m_movePrevious) {
        auto out = ModifierLocationLine::create(m_leftHolder.get(), path.leftToX * size.x, path.leftToY * size.y,
                                                m_time, false, 0);
        out->setAxes(path.moveX, path.moveY);
        m_leftHolder->setPosition(0, 0);
        animate(out);
    }
    if (m_moveNext) {
        // With row 3 and a screen 800 wide, fromX is -800 and the scene entered travels from there
        // to 0.
        float fromX = -path.leftToX * size.x;
        float fromY = -path.leftToY * size.y;
        auto in = ModifierLocationLine::create(m_enteredHolder.get(), fromX, fromY, 0, 0, m_time, 0);
        in->setAxes(path.moveX, path.moveY);
        // Placed at the start right away, so a draw before the modifier's first step does not show
        // the scene at its goal.
        m_enteredHolder->setPosition(fromX, fromY);
        animate(in);
    }
    // Independent of the two moves, so the transition also ends when "moveprevious" and "movenext"
    // are both off.
    auto delay = ModifierDelay::create(m_time);
    delay->addChild(createMethodModifier<SceneTransition>(this, &SceneTransition::finish));
    animate(delay);
}

void SceneTransitionSlide::drawAt(Graphics& graphics, Scene* scene, const GameNode& holder)
{
    if (!scene)
        return;
    // Hidden scenes are drawn here too: the slide shows both screens.
    bool obsolete = scene->isObsolete();
    bool visible = scene->isVisible();
    // Both flags are changed for this one draw and put back below, so the rest of the engine keeps
    // seeing the scene's real state.
    scene->setObsolete(false);
    scene->setVisible(true);
    graphics.pushTranslation(holder.x(), holder.y());
    TaskRender::drawNode(*scene, graphics);
    graphics.popMatrix();
    scene->setObsolete(obsolete);
    scene->setVisible(visible);
}

void SceneTransitionSlide::draw(Graphics& graphics)
{
    SmartPtr<Scene> left = sceneLeft();
    SmartPtr<Scene> entered = sceneEntered();
    // Drawn first, so the scene entered covers the scene left where they overlap, as when only the
    // former moves.
    drawAt(graphics, left.get(), *m_leftHolder);
    drawAt(graphics, entered.get(), *m_enteredHolder);
}

} // namespace Vantor
