#include "oldengine/window/Receiver.h"

#include <mutex>

namespace window {
namespace {

// Guards making a receiver's link cell, which any thread may ask for first.
std::mutex g_cellMutex;

} // namespace

ReceiverLink Receiver::link()
{
    std::lock_guard<std::mutex> hold(g_cellMutex);
    if (!m_cell)
        m_cell = std::make_shared<std::atomic<Receiver*>>(this);
    return ReceiverLink(m_cell);
}

Receiver::~Receiver()
{
    std::lock_guard<std::mutex> hold(g_cellMutex);
    if (m_cell)
        m_cell->store(nullptr);
}

} // namespace window
