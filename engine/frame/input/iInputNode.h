#pragma once

namespace Vantor {

class iInputListener;

// A node of the tree that input walks. The game tree's nodes are the scene
// graph's classes, a layer above input; through this face the input handler
// sees only what it needs of them: the listener part, whether the node can
// take input at all, and the children in drawing order.
class iInputNode {
public:
    // Null when the node does not listen to input.
    virtual iInputListener* inputListener() = 0;
    // False for a node that is obsolete or hidden: neither it nor its
    // children take input.
    virtual bool isInputReachable() const = 0;
    virtual iInputNode* firstInputChild() const = 0;
    virtual iInputNode* nextInputSibling() const = 0;

protected:
    ~iInputNode() = default;
};

} // namespace Vantor
