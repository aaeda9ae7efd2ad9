#pragma once
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "games/nookery5/screens/SceneNookery5.h"
#include "games/nookery_shared/BestTimesControls.h"
#include "games/nookery_shared/BestTimesList.h"

namespace nookery5 {

// The blitz best times of one location at a time, the local list or the
// online one: a switch per location chooses it, two tabs the list, scroll
// buttons page through it; the location's icon and name pictures and the
// player's own best time there go with it. After a blitz round the row of
// the new time blinks. The online list is asked for only with online
// scores on, and names the player only once the player agreed to share.
// It leaves the scene manager when hidden.
class SceneBlitzTimes : public SceneNookery5, private nookery_shared::iBestTimesHost {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};

    SceneBlitzTimes();
    ~SceneBlitzTimes() override;

    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    void update(int elapsedMs) override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Tabs, location switches, the location's pictures, the player's best
    // time, then the list from its first entry.
    void refresh();

    // Set before the first show: the location shown (1-12; another number
    // shows location 1, logged), and by a blitz round that set a new time
    // the location whose new row blinks.
    int selectedLocation = 1;
    int highlightLocation = -1;
    bool highlightNewTime = false;

    nookery_shared::BestTimesList& list() { return m_list; }
    const nookery_shared::BestTimesControls& controls() const { return m_controls; }
    Vantor::Label* bestTimeLabel() const { return m_bestTimeLabel.get(); }
    Vantor::Sprite* listTitle() const { return m_listTitle.get(); }
    Vantor::Sprite* levelIcon() const { return m_levelIcon.get(); }

private:
    Vantor::HighScoreTable* bestTimesTable(int location) override;
    std::shared_ptr<Vantor::SharedFactory> scoreEntryFactory() override;
    void askToShare() override;
    void storeShareOnline(bool share) override;

    void makeLocationSwitches();

    nookery_shared::BestTimesList m_list;
    nookery_shared::BestTimesControls m_controls;
    Vantor::SmartPtr<Vantor::Sprite> m_levelIcon;
    Vantor::SmartPtr<Vantor::Sprite> m_levelNameSprite;
    Vantor::SmartPtr<Vantor::Sprite> m_listLevelName;
    Vantor::SmartPtr<Vantor::Sprite> m_listTitle;
    Vantor::SmartPtr<Vantor::Label> m_bestTimeLabel;
};

} // namespace nookery5
