#include "games/larder/ProfileInputPrompt.h"

#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/NewFontSprite.h"
#include "oldengine/lang/TextFunctions.h"

namespace larder {

ProfileInputPrompt::ProfileInputPromptClass profileInputPromptClass;

bool ProfileInputPrompt::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ProfileInputPrompt") || DialogSprite::isInstanceOf(className);
}

lang::String ProfileInputPrompt::typedName()
{
    auto* field = dynamic_cast<NewFontSprite*>(sprite("name"));
    return field ? field->getText().trim() : lang::String();
}

void ProfileInputPrompt::setVisible(bool flag)
{
    if (flag) {
        if (auto* field = dynamic_cast<NewFontSprite*>(sprite("name")))
            field->setText("");
        if (Sprite* cancel = sprite("bcanceladdprofile"))
            cancel->setVisible(addMode != 0);
        enableSubmit();
    }
    DialogSprite::setVisible(flag);
}

void ProfileInputPrompt::enableSubmit()
{
    if (auto* submit = dynamic_cast<ButtonSprite*>(sprite("bsubmitprofile")))
        submit->enable(!typedName().isEmpty());
}

bool ProfileInputPrompt::keyTyped(Event* e)
{
    m_submitted = false;
    auto* field = dynamic_cast<NewFontSprite*>(sprite("name"));
    if (!isShowing() || !field)
        return false;
    lang::String text = field->getText();
    const int32_t key = e->key;
    if (key == kBackspace || key == kDelete) {
        if (!text.isEmpty())
            text.setLength(text.length() - 1);
    } else if (key == kEnter) {
        m_submitted = !typedName().isEmpty();
        return m_submitted;
    } else if (text.length() < kLongestName && key > 0 && key < 256 && lang::isNameChar(key)) {
        text.append(char(key));
    }
    field->setText(text);
    enableSubmit();
    return false;
}

int32_t ProfileInputPrompt::takeCommand(const lang::String& pending, lang::String& out)
{
    // Enter comes as the dialog's own name: it is the submit button's.
    if (m_submitted && pending.equals(name)) {
        m_submitted = false;
        out = "bsubmitprofile";
        return 1;
    }
    return DialogSprite::takeCommand(pending, out);
}

} // namespace larder
