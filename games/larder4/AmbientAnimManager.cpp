#include "games/larder4/AmbientAnimManager.h"

#include "games/larder4/AmbientButterfly.h"
#include "oldengine/sprite/GameCanvas3.h"

namespace larder4 {

namespace {

lang::String templateName(int32_t i) { return lang::String("Butterfly_") + i; }

} // namespace

AmbientAnimManager::AmbientAnimManager(sprite::GameCanvas3& canvas) : m_canvas(canvas), m_random(new util::Random)
{
    // One canvas at a time: the templates of an earlier one go.
    util::Vector& templates = AmbientButterfly::templates();
    templates.removeAllElements();
    for (int32_t i = 1; i <= 5; ++i) {
        auto* wings = dynamic_cast<sprite::AnimateSprite*>(canvas.sprite(templateName(i)));
        if (wings && templates.indexOf(wings) < 0)
            templates.addElement(wings);
    }
}

AmbientAnimManager::~AmbientAnimManager() { m_random->release(); }

AmbientButterfly* AmbientAnimManager::spawnButterfly()
{
    auto* wings = dynamic_cast<sprite::AnimateSprite*>(m_canvas.sprite(templateName(m_random->nextInt(4) + 1)));
    // A name the data lacks leaves the butterfly to pick one of the
    // templates it has; only with none at all is there nothing to draw.
    if (!wings && AmbientButterfly::templates().count() == 0)
        return nullptr;
    auto* butterfly = new AmbientButterfly(wings);
    made.push_back(butterfly);
    return butterfly;
}

} // namespace larder4
