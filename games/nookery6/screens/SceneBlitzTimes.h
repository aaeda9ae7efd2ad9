#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "games/nookery6/screens/BlitzTable.h"
#include "games/nookery6/screens/SceneNookery6.h"
#include "games/nookery_shared/BestTimesControls.h"
#include "games/nookery_shared/BestTimesList.h"

namespace Vantor {
class HighScoreTable;
}

namespace nookery6 {

// The blitz best times of one location at a time, the local list or the
// online one: a brochure per location chooses it, two switches the list,
// scroll buttons page through it. The location's name and six arrows
// slide in through the scripts. After a blitz round the new time is
// marked. It leaves the scene manager when hidden.
class SceneBlitzTimes : public SceneNookery6, private nookery_shared::iBestTimesHost {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};

    SceneBlitzTimes();
    ~SceneBlitzTimes() override;

    void onFirstShow() override;
    void onShow() override;
    void onHide() override;
    void update(int elapsedMs) override;
    void handleMessage(const std::string& command, Vantor::GameNode* sender) override;

    // Switches, brochures, title, own best time, then the list from its
    // first entry.
    void refresh();

    // Set by a blitz round that left with a new best time at that location.
    bool newBestTime = false;
    int newBestLocation = -1;

    nookery_shared::BestTimesList& list() { return m_list; }
    // The brochure at grid position i; null when the template lacks it.
    Vantor::Switch* brochure(std::size_t i) const
    {
        return i < m_controls.locationSwitches().size() ? m_controls.locationSwitches()[i].second.get() : nullptr;
    }
    Vantor::Label* bestTimeLabel() const { return m_bestTimeLabel.get(); }
    Vantor::Sprite* titleSprite() const { return m_titleSprite.get(); }
    Vantor::Switch* localSwitch() const { return m_controls.localSwitch(); }
    Vantor::Switch* globalSwitch() const { return m_controls.globalSwitch(); }

private:
    Vantor::HighScoreTable* bestTimesTable(int location) override { return getBlitzTable(location).get(); }
    std::shared_ptr<Vantor::SharedFactory> scoreEntryFactory() override;
    void askToShare() override;
    void storeShareOnline(bool share) override;

    void collectScrollingSprites();
    void showLocationName();
    void scrollArrows();

    nookery_shared::BestTimesList m_list;
    nookery_shared::BestTimesControls m_controls;
    Vantor::SmartPtr<Vantor::Sprite> m_titleSprite;
    Vantor::SmartPtr<Vantor::Label> m_bestTimeLabel;
    Vantor::VtVector<Vantor::SmartPtr<Vantor::Sprite>> m_scrollingSprites;
};

} // namespace nookery6
