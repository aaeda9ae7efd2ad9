#pragma once
#include "engine/scenes/SceneTransition.h"

namespace Vantor {

// Slides the scene entered in from a side or corner of the screen, and
// optionally the scene left out to the opposite side. Both scenes are
// drawn by the transition at the positions of two holder nodes that the
// slide's modifiers move; the transition finishes after "time" ms.
class SceneTransitionSlide : public SceneTransition {
public:
    class _Factory : public NodeFactory<SceneTransitionSlide> {};

    // The side the scene entered comes from, as an anchor kind; kNone
    // picks top, left, right or bottom at random when the slide starts.
    static constexpr int kNone = 9;

    SceneTransitionSlide();

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void draw(Graphics& graphics) override;
    // Starts the slide once the loader is done (with wait).
    void update(int milliseconds) override;

    int direction() const { return m_direction; }
    bool hasStarted() const { return m_started; }
    GameNode* holderOfSceneLeft() const { return m_leftHolder.get(); }
    GameNode* holderOfSceneEntered() const { return m_enteredHolder.get(); }

private:
    void setDirectionWord(const std::string& word);
    static void drawAt(Graphics& graphics, Scene* scene, const GameNode& holder);

    SmartPtr<GameNode> m_leftHolder;
    SmartPtr<GameNode> m_enteredHolder;
    int m_time = 0;
    bool m_movePrevious = false;
    bool m_moveNext = true;
    int m_direction = kNone;
    bool m_started = false;
};

} // namespace Vantor
