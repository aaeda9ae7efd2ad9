#include "games/nookery6/rounds/ProximitySensor.h"

namespace nookery6 {

ProximitySensor::ProximitySensor(float x, float y, std::string cursorName, std::string needleImage, int kind_,
                                 std::shared_ptr<Vantor::Image> image)
    : Vantor::Sprite(x, y, std::move(image)), kind(kind_), m_cursorName(std::move(cursorName)),
      m_needleImage(std::move(needleImage))
{
}

void ProximitySensor::reset()
{
    m_running = false;
    foundCount = 0;
    if (beepSound)
        beepSound->stop(false);
    setVisible(false);
}

bool ProximitySensor::activate(float, float, int location)
{
    if (location < 1)
        return false;
    m_running = true;
    setVisible(true);
    return true;
}

} // namespace nookery6
