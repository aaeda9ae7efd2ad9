#include "engine/scenes/SceneTransitionFadeBlack.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierMethod.h"
#include "platform/system/Clock.h"

#include <utility>

namespace Vantor {

SceneTransitionFadeBlack::SceneTransitionFadeBlack()
{
    Point_t<float> size = screenSize();
    setSize(size.x, size.y);
    setDrawKind(kDrawColor);
    Color black;
    black.setRGB(0);
    setColorRGB(black);
    setAlpha(0);
}

void SceneTransitionFadeBlack::readProperties(const PropertyNode* node)
{
    SceneTransition::readProperties(node);
    if (!node)
        return;
    // The Nookery5 form waits unless told "false", an empty text included.
    if (engineVariant() == EngineVariant::Nookery5 && node->hasProperty("wait"))
        setWait(node->getText("wait") != "false");
    for (auto [key, field] : {std::pair{"time", &m_time}, {"showdelay", &m_showDelay}, {"showtime", &m_showTime}}) {
        if (node->hasProperty(key))
            *field = propertyToInteger(node->getPropertyPtr(key));
    }
}

void SceneTransitionFadeBlack::readLua(const LuaVar& table)
{
    SceneTransition::readLua(table);
    table.readField("time", m_time);
    table.readField("showdelay", m_showDelay);
    table.readField("showtime", m_showTime);
}

void SceneTransitionFadeBlack::onActivated()
{
    auto toBlack = ModifierAlpha::create(this, color().alpha(), 1.0f, m_time);
    toBlack->addChild(createMethodModifier(this, &SceneTransitionFadeBlack::setPhase, int(kBlack)));
    animate(toBlack);
    if (SmartPtr<Scene> left = sceneLeft())
        left->setVisible(true);
    // A node of another kind under that name is no loading label.
    if (auto* label = dynamic_cast<Label*>(child("LOADING_LABEL", true))) {
        m_label = label;
        label->setAlpha(0.0f);
        m_labelText = label->text().str();
        label->becomeChildOf(this);
    }
}

void SceneTransitionFadeBlack::updateLabel(Label& label, int milliseconds)
{
    if (m_showDelay >= 0) {
        m_showDelay -= milliseconds;
        if (m_showDelay < 0) {
            animate(ModifierAlpha::create(&label, 0.0f, 1.0f, kLabelFadeMs));
            label.setText(m_labelText);
        }
    }
    if (m_showDelay < 0) {
        // Only a time left counts down: the show time comes from data and
        // may start at the bottom of int.
        if (m_showTime > 0)
            m_showTime -= milliseconds;
        m_dotsTime = (m_dotsTime + milliseconds) % kDotsCycleMs;
        label.setText(m_labelText + std::string(static_cast<std::size_t>(m_dotsTime / kDotStepMs), '.'));
    }
}

bool SceneTransitionFadeBlack::waitForLoader()
{
    // The loader runs on its own thread: give it a little time, but never
    // hold the frame longer than kLoaderWaitMs, and go on as soon as it is
    // done.
    for (int waited = 0; loaderBusy(); ++waited) {
        if (waited == kLoaderWaitMs)
            return true;
        platform::sleepMs(1);
    }
    return false;
}

void SceneTransitionFadeBlack::update(int milliseconds)
{
    SmartPtr<Scene> left = sceneLeft();
    if (m_phase == kFadingToBlack && left)
        left->setVisible(true);
    if (m_phase != kBlack)
        return;
    SmartPtr<Label> label = m_label.lock();
    if (label)
        updateLabel(*label, milliseconds);
    if (waitForLoader())
        return;
    if (label && m_showDelay < 1 && m_showTime > 0)
        return;
    m_phase = kFadingBack;
    swapScenes();
    auto back = ModifierAlpha::create(this, 1.0f, 0.0f, m_time);
    back->addChild(createMethodModifier<SceneTransition>(this, &SceneTransition::finish));
    animate(back);
    if (left)
        left->setVisible(false);
    if (SmartPtr<Scene> entered = sceneEntered())
        entered->setVisible(true);
    if (label)
        animate(ModifierAlpha::create(label.get(), label->color().alpha(), 0.0f, m_time));
}

} // namespace Vantor
