/*
 * Gives the game's dialogs their fades, input blocking and darkened background. fadeIn() and
 * close() both switch input off and pass a FadeStep to appendStep(), which hangs it on the
 * previous step if that one is still unfinished. The end of the step calls onFadedIn() to restore
 * input, or onRemoved() to close the dialog and call back. m_closing is shared by these paths, so
 * a fade-in that ends late cannot wake a closing dialog.
 */
#include "games/nookery5/dialogs/DialogNookery5.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/media/Color.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierGroup.h"
#include "games/nookery_shared/DialogSupport.h"

namespace nookery5 {

namespace {

// A fade whose end calls a function of the dialog in the same step, so
// that a fade of 0 ms and what follows it happen in one frame.
class FadeStep : public Vantor::ModifierAlpha {
public:
    FadeStep(DialogNookery5* dialog, float from, float to, Vantor::iGuiMethod::Callback atEnd)
        : ModifierAlpha(dialog, from, to, nookery_shared::dialogFadeTime()), m_atEnd(dialog, atEnd)
    {
        setTarget(dialog);
    }

    void finish() override
    {
        // A step that has already finished ignores further calls, so the end callback, which may
        // remove the dialog, does not run twice.
        if (hasFinishedBit())
            return;
        ModifierAlpha::finish();
        m_atEnd.call(this);
    }

private:
    Vantor::iGuiMethod m_atEnd;
};

} // namespace

DialogNookery5::DialogNookery5() : Dialog(Vantor::applicationSceneManager()) {}

DialogNookery5::~DialogNookery5() = default;

void DialogNookery5::readProperties(const Vantor::PropertyNode* node)
{
    Dialog::readProperties(node);
    if (node && node->hasProperty("dodarkenbackground"))
        m_darkenBackground = Vantor::propertyToBoolean(node->getPropertyPtr("dodarkenbackground"));
}

void DialogNookery5::onShow()
{
    if (m_darkenBackground)
        setDarkenColor();
}

void DialogNookery5::setDarkenColor()
{
    setMovable(false);
    setCoverColor(Vantor::Color(0.5f, 0.0f, 0.0f, 0.0f));
}

void DialogNookery5::blockInput()
{
    if (selfInputActive) {
        setSelfInputActive(false);
        resetInputState();
    }
    childrenInputActive = false;
}

void DialogNookery5::appendStep(const Vantor::ModifierPtr& step)
{
    // The previous step is locked before m_lastStep is overwritten, as the new step may have to be
    // attached to it.
    const std::shared_ptr<Vantor::Modifier> last = m_lastStep.lock();
    m_lastStep = step;
    if (last && !last->isFinished() && !last->isCancelled()) {
        last->addChild(step);
        return;
    }
    const std::shared_ptr<Vantor::ModifierGroup> animations = nookery_shared::dialogAnimations();
    if (!animations) {
        // Nothing would ever run the step: it takes its end at once.
        Vantor::log("DialogNookery5 %s: no scene manager, a step ends at once", name().c_str());
        step->finish();
        return;
    }
    auto queue = std::make_shared<Vantor::ModifierGroup>("DialogNookery5." + name(), true);
    animations->addChild(queue);
    queue->addChild(step);
}

void DialogNookery5::fadeIn()
{
    blockInput();
    setAlpha(0.0f);
    appendStep(std::make_shared<FadeStep>(this, 0.0f, 1.0f, &DialogNookery5::onFadedIn));
}

void DialogNookery5::onFadedIn(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    auto* self = dynamic_cast<DialogNookery5*>(dialog);
    // A closing dialog keeps its input off.
    if (!self || self->m_closing)
        return;
    self->childrenInputActive = true;
    if (!self->selfInputActive)
        self->setSelfInputActive(true);
}

void DialogNookery5::close()
{
    // A second close() during the fade is ignored, so there is one fade-out and one callback.
    if (m_closing)
        return;
    m_closing = true;
    blockInput();
    appendStep(std::make_shared<FadeStep>(this, 1.0f, 0.0f, &DialogNookery5::onRemoved));
}

void DialogNookery5::onRemoved(Vantor::ToStringable* dialog, Vantor::ToStringable*)
{
    auto* self = dynamic_cast<DialogNookery5*>(dialog);
    if (!self)
        return;
    // Closing may release the last other reference to the dialog, and its callback and target are
    // still needed below.
    Vantor::SmartPtr<DialogNookery5> hold(self);
    // The base class is named explicitly: a plain close() would reach this class's own, which
    // returns at once because m_closing is set.
    self->Vantor::Dialog::close();
    if (self->callback)
        self->callback(self->target(), self);
}

// There is room for one target and one callback; a later call replaces both.
void DialogNookery5::setOnClosed(Vantor::ToStringable* target, Callback onClosed)
{
    setTarget(target);
    callback = onClosed;
}

} // namespace nookery5
