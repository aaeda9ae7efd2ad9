#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/core/RefCountable.h"
#include "games/nookery6/rounds/ProximitySteering.h"
#include "games/nookery6/rounds/RoundHints.h"
#include "games/nookery_shared/CameraFlash.h"

#include <string>

namespace Vantor {
class MouseMessageData;
class Sprite;
} // namespace Vantor

namespace nookery_shared {
class RequestBubble;
}

namespace nookery6 {

class FindableItem;
class SceneGameBase;
class iCustomerPlaces;

// The tools of a hidden-object round and its help (RoundHints): what a
// found hint item, thermometer, camera, suitcase, stamp, exclamation-mark
// tool or cellphone does, the thermometer bubbles and the camera's flash;
// the proximity cursor is steered by its own part (ProximitySteering). The
// round owns one, routes its finds, mouse moves, frames and messages here
// and asks it for the real item under a photo copy. A tool whose first-time
// tutorial opens waits for the tutorial's "TUTORIAL_CONTINUE_" + n. In a
// standard round a found tool is a special item of the location in the
// profile. Main thread only.
class RoundTools {
public:
    // Tutorials of the tools.
    static constexpr int kHintTutorial = 1;
    static constexpr int kThermometerTutorial = 2;
    static constexpr int kStampTutorial = 3;
    static constexpr int kCameraTutorial = 4;
    static constexpr int kSuitcaseTutorial = 5;

    RoundTools(SceneGameBase& round, const iCustomerPlaces& places);
    ~RoundTools();

    // The camera's white overlay and flash picture, hidden, just beneath
    // the tool bar ("UIBAR"); once, at the round's set-up.
    void setUpFlash();
    // A round starts: the phone may ring again, the hints shown.
    void startRound() { hints.startRound(); }

    // A clicked item of a tool kind (hint, thermometer, camera, suitcase,
    // stamp, exclamation mark, cellphone) does what it does; false for any
    // other kind.
    bool onToolClicked(FindableItem& item, const Vantor::MouseMessageData& at);
    // The item a click handles: while the flash runs, a photo copy first in
    // the clicked items is swapped for the real item under it (which then
    // leads the list). Null when nothing was clicked.
    FindableItem* itemUnderPhoto();
    // A wanted item was found: the proximity cursor, when it shows, starts
    // over towards the next one and counts the find.
    void onItemFound() { proximity.onItemFound(); }
    // The flash, after the round base's update.
    void update(int elapsedMs);
    // The mouse moved (game units): thermometers and the proximity cursor
    // follow. Nothing while the round's input is paused.
    void onMouseMove(float x, float y);
    // The tools' and hints' messages; false for any other.
    bool handleMessage(const std::string& command);

    // A thermometer bubble's frame: 8 once nothing is shown, else the heat
    // of its first wanted item at the mouse.
    void updateBubbleHeat(nookery_shared::RequestBubble& bubble);
    void updateThermometers();
    void useThermometer();
    void useCamera();
    // The delayed step of the camera: the white-out with the wanted items.
    void startCameraFlash();
    void useSuitcase();
    void useStamp(FindableItem& item);
    void showStamp();

    const nookery_shared::CameraFlash& cameraFlash() const { return m_flash; }
    bool flashActive() const { return m_flash.isActive(); }

    RoundHints hints;
    ProximitySteering proximity;
    Vantor::SmartPtr<FindableItem> toolItem;
    Vantor::SmartPtr<Vantor::Sprite> flashSprite;
    Vantor::SmartPtr<Vantor::Sprite> whiteOverlay;

private:
    // A found tool kept as toolItem (and, in a standard round, in the
    // profile); true when its effect runs now, false while its tutorial
    // shows.
    bool takeTool(FindableItem& item, int tutorial);
    // The tool item's effect after its tutorial n; only unpauses without one.
    void continueAfterTutorial(int n);
    // The suitcase is gone: hidden and dropped.
    void dropSuitcase();
    void reverseStamper();
    // The tool item is used up.
    void consumeToolItem();
    Vantor::Point_t<float> mouse() const;

    SceneGameBase& m_round;
    const iCustomerPlaces& m_places;
    nookery_shared::CameraFlash m_flash;
};

} // namespace nookery6
