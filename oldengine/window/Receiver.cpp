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

// No lock: a link asked for while the receiver is being destroyed would be
// a use of a dying object anyway, and the cell itself is atomic.
Receiver::~Receiver()
{
    if (m_cell)
        m_cell->store(nullptr);
}

} // namespace window
