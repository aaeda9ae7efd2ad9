#pragma once
#include <algorithm>
#include <vector>

namespace window {

// Takes a node out of a tree kept as a parent pointer and a list of
// children in each node: its children lose their parent, its parent loses
// it. The window layers' components name their own members.
template <class Node>
void unlinkNode(Node* node, Node* Node::*parent, std::vector<Node*> Node::*children)
{
    for (Node* child : node->*children)
        child->*parent = nullptr;
    (node->*children).clear();
    if (Node* up = node->*parent) {
        std::vector<Node*>& siblings = up->*children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
        node->*parent = nullptr;
    }
}

} // namespace window
