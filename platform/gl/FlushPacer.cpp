/*
 * Adds up drawn vertices and calls glFlush once kPace is reached; with nothing counted, flush does
 * nothing.
 */
#include "platform/gl/FlushPacer.h"

#include <GL/glew.h>

namespace platform {

void FlushPacer::drawn(std::uint32_t vertices)
{
    m_unflushed += vertices;
    if (m_unflushed >= kPace)
        flush();
}

void FlushPacer::flush()
{
    if (m_unflushed == 0)
        return;
    glFlush();
    m_unflushed = 0;
}

} // namespace platform
