#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/scene/ModifierFraction.h"

#include <memory>

namespace Vantor {

class SoundNode;

// Fades the volume of a sound node from its current volume; stopAtEnd
// releases one user of the node's sound when the fade ends.
class ModifierSoundVolume : public ModifierFraction {
public:
    ModifierSoundVolume(float to, int duration, bool stopAtEnd, bool relative);
    static std::shared_ptr<ModifierSoundVolume> create(SoundNode* node, float to, int duration, bool stopAtEnd,
                                                       bool relative);

    void start() override;
    void update(int ms) override;
    void finish() override;

private:
    SmartPtr<SoundNode> m_soundNode;
    float m_from = 0.0f;
    float m_to;
    bool m_stopAtEnd;
};

} // namespace Vantor
