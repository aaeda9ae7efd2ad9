#include "games/larder_shared/rules/IdleRule.h"

namespace larder_shared {

bool IdleRule::second()
{
    ++m_idle;
    if (m_idle < kFirst && !(m_sparkled && m_idle >= kAgain))
        return false;
    m_idle = 0;
    return true;
}

void IdleRule::found()
{
    m_idle = 0;
    m_sparkled = false;
}

} // namespace larder_shared
