#pragma once
#include "engine/scene/Sprite.h"
#include "engine/scenes/SceneTransition.h"

namespace Vantor {

// Cross-fades from the scene left to the scene entered: takes a picture of
// the scene left, shows the scene entered in its place at once and fades
// the picture out on top over "time" ms (1000). With "wait" (the default)
// the fade starts only once the resource loader has finished, so the new
// screen comes with its resources; without a running loader there is
// nothing to wait for.
class SceneTransitionAlpha : public SceneTransition {
public:
    class _Factory : public NodeFactory<SceneTransitionAlpha> {};

    static constexpr int kDefaultTime = 1000;

    void readProperties(const PropertyNode* node) override;
    void update(int milliseconds) override;

    int time() const { return m_time; }
    // The picture of the scene left, once the fade has started.
    Sprite* snapshot() const { return m_snapshot.get(); }

private:
    bool loaderStillBusy() const;
    // The scene left drawn into a picture the size of the game window;
    // none without a renderer.
    std::shared_ptr<Image> pictureOfSceneLeft() const;

    SmartPtr<Sprite> m_snapshot;
    int m_time = kDefaultTime;
};

} // namespace Vantor
