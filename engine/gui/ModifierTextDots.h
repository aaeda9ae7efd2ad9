#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/gui/Label.h"
#include "engine/scene/ModifierFraction.h"

namespace Vantor {

// Makes a label's text cycle through trailing dots: the base text with one,
// two, three and no dots in turn, one step a second, until cancelled or
// completed (which shows the base text again).
class ModifierTextDots : public ModifierFraction {
public:
    explicit ModifierTextDots(const UTF8String& baseText);

    void loopEnded(bool last) override;
    void finish() override;
    // The node becomes the label when it is one.
    void setTarget(GameNode* node) override;
    void clearTarget() override;
    virtual void setLabel(Label* label);

    int dotCount() const { return m_count; }

private:
    void showText();

    WeakPtr<Label> m_label;
    UTF8String m_baseText;
    std::string m_dot = ".";
    int m_count = 0;
    int m_maximum = 3;
};

} // namespace Vantor
