/*
 * Carries one score-list record as public fields filled by the constructor, in a lang::Object that
 * can be recognised by class name.
 */
#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"

#include <cstdint>

namespace sprite {

// One entry of a score list of the settings store.
class ScoreObject : public lang::Object {
public:
    ScoreObject(const lang::String& playerName, int32_t playerScore, int32_t playerLevel, int32_t playerSetting)
        : name(playerName), score(playerScore), level(playerLevel), setting(playerSetting)
    {
    }

    // Tries its own name first and then asks Object, so the base's names match too.
    bool isInstanceOf(const char* className) const override
    {
        return lang::isClassName(className, "ScoreObject") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "ScoreObject"; }

    lang::String name;
    int32_t score;
    int32_t level;
    int32_t setting;
};

} // namespace sprite
