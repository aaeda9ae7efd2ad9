#pragma once
#include "engine/frame/ApplicationCore.h"
#include "engine/scene/AnimTree.h"
#include "testing/SceneTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace scene_test {

// A modifier that writes what happens to it into a shared trace and
// finishes once it has been given `length` milliseconds.
class Probe : public Vantor::Modifier {
public:
    Probe(std::vector<std::string>& trace, std::string label, int length)
        : m_trace(trace), m_label(std::move(label)), m_length(length)
    {
    }
    void start() override { m_trace.push_back(m_label + " start"); }
    void update(int ms) override
    {
        m_trace.push_back(m_label + " " + std::to_string(ms));
        m_length -= ms;
        if (m_length <= 0)
            finish();
    }
    void finish() override
    {
        m_trace.push_back(m_label + " end");
        Modifier::finish();
    }

private:
    std::vector<std::string>& m_trace;
    std::string m_label;
    int m_length;
};

// The scene fixture with an animation tree on the application; frame()
// runs the tree's part of one frame: the advance, then the purge.
class AnimTest : public SceneTest {
protected:
    explicit AnimTest(const std::string& classScript = "vtx = vtx or {}\nvtx.GameNode = {}\n") : SceneTest(classScript)
    {
        tree = Vantor::AnimTree::create(lua);
        Vantor::gApplication->setAnimTree(tree);
    }
    ~AnimTest() override
    {
        tree.reset();
        Vantor::gApplication->setAnimTree(nullptr);
    }

    void frame(int ms)
    {
        tree->advance(ms);
        Vantor::AnimTree::purge(tree);
    }
    std::shared_ptr<Probe> probe(const std::string& label, int length)
    {
        return std::make_shared<Probe>(trace, label, length);
    }
    // The trace so far, emptied.
    std::vector<std::string> take() { return std::exchange(trace, {}); }

    std::shared_ptr<Vantor::AnimTree> tree;
    std::vector<std::string> trace;
};

} // namespace scene_test
