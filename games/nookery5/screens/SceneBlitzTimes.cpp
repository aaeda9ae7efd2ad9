#include "games/nookery5/screens/SceneBlitzTimes.h"

namespace nookery5 {

void SceneBlitzTimes::onHide()
{
    SceneNookery5::onHide();
    leaveSceneManager();
}

} // namespace nookery5
