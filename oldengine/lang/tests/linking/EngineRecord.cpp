// A class that an engine library can create by name and that no code of the
// program names: only its record, a static object, stands for it.
#include "oldengine/lang/Class.h"

namespace {

class EngineSprite : public lang::Object {
public:
    const char* getClassName() const override { return "EngineSprite"; }

    class EngineSpriteClass : public lang::ClassOf<EngineSprite> {
    public:
        EngineSpriteClass() : ClassOf("EngineSprite") {}
    };
};

EngineSprite::EngineSpriteClass engineSpriteClass;

} // namespace
