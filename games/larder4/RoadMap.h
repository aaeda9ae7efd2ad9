#pragma once
#include "games/larder4/RoadRules.h"
#include "oldengine/sprite/DialogSprite.h"

#include <array>
#include <vector>

namespace sprite {
class AnimateSprite;
class NumberSprite;
} // namespace sprite

namespace window {
class Cursor;
}

namespace larder4 {

class Larder4Canvas;
class ProgressRecord;

// The road map: the campaign's trips. Each of the 16 positions is a trip
// of up to seven shop stops; the car drives between them, a click on its
// own stop (or a double click on any stop) enters that shop, and when all
// stops are done the play button offers the trip's bonus round, whose win
// plays the trip-complete sequence and opens the next position. Arrows
// page back through earlier positions, whose bonus rounds replay from the
// trailer. It reads and writes the current profile's record and hands the
// canvas "EnterShop" + level + "_" + visit or "RoadMapBackButton".
//
// Named children come from the data: a missing one is logged once and its
// step skipped.
class RoadMap : public sprite::DialogSprite {
public:
    class RoadMapClass : public lang::ClassOf<RoadMap> {
    public:
        RoadMapClass() : ClassOf("RoadMap") {}
    };

    RoadMap();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RoadMap"; }

    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    void setVisible(bool flag) override;
    void setNameTable(sprite::DataLoader* loader) override;
    int32_t dialogAction(const lang::String&) override { return 0; }
    int32_t keyTyped(window::Event*) override { return 0; }
    int32_t mousePressed(window::Event* event) override;
    bool mouseMoved(window::Event* event) override;
    bool receive(window::Event* event) override;

    // Holds or releases the map's animations.
    void pause(bool flag) { setChildrenPaused(flag); }
    // Brings the record's position forward past every finished trip.
    void settlePosition();
    // The position's stops are all done.
    bool allStopsDone();
    // The next stop of the current position, 1-based.
    int32_t nextStop();
    // The shop of stop k (1-based) of the current position; 0 for none.
    int32_t shopForStop(int32_t k);
    // The visit the shop is entered with on the current position.
    int32_t visitOf(int32_t shop);
    void clearTripFlags() { pagingLeft = pagingRight = false; }

    void showTripComplete();
    void hideTripComplete();
    // The odometer and the trip-complete total show the record's miles at
    // once (the first shop of a new trip starts from them).
    void showMiles();

    const RoadRules& rules() const { return m_rules; }

    int32_t carShop = -1;
    int32_t hoverShop = -1;
    int32_t travelFrames = -1;
    bool inputBlocked = true;
    bool movedLeft = false;
    bool pagingLeft = false;
    bool pagingRight = false;
    int32_t glowFrame = -1;
    int32_t continueBlink = -1;
    int32_t preloadIndex = -1;
    std::array<int32_t, 18> stopState{};

private:
    // The checklist's counters and marks, one per kind of find.
    static const char* const kChecklistNumbers[5];
    static const char* const kChecklistMarks[5];
    // The parts of the trip-complete sequence.
    static const char* const kTripParts[13];

    static bool showing(sprite::SpriteBase* s);
    // Plays the frames from the higher one down to the lower once, one a
    // logic frame.
    static void playDown(sprite::AnimateSprite* s, int32_t from, int32_t to);
    Larder4Canvas* canvas() const;
    ProgressRecord& record() const;
    // The position the map shows: 1-16, also while a bonus round's level
    // number stands in the record.
    int32_t positionIndex() const;
    sprite::SpriteBase* named(const lang::String& childName);
    sprite::AnimateSprite* animated(const lang::String& childName);
    sprite::NumberSprite* number(const char* childName);
    void show(const lang::String& childName, bool shown);
    static void fadeIn(sprite::SpriteBase* s, int32_t frames);
    void fadeIn(const char* childName, int32_t frames);
    void schedule(int32_t frames, const char* command, uint32_t flags = 0);
    void sound(int32_t index);
    void setCursor(window::Cursor* cursor);
    void acceptInput();
    void blockInput();

    void showWholeMap();
    void computeStopStates();
    void hideStars();
    void showStars();
    void markVisit(int32_t shop);
    void layoutMarkers();
    void slideMarkers(bool right);
    void updateArrows();
    void setPlayEnabled(bool on);
    void showTrailer(bool on);
    void refreshBonusTime();
    void updateChecklist(int32_t shop);
    void clearChecklist();
    void updateOdometer();
    void driveTo(int32_t shop, bool moveCar);
    void closeShopPictures(bool all);
    void pageBy(int32_t step);
    bool stopHit(int32_t shop, int32_t lx, int32_t ly);
    bool childHit(const char* childName, int32_t lx, int32_t ly);
    int32_t enterCommand(const lang::String& entered);
    void tripStep(const lang::String& command);
    void continueStep();
    void rollMileage();
    void awardMileageTrophy();

    RoadRules m_rules;
    std::vector<sprite::SpriteBase*> m_fullStars;
    std::vector<sprite::SpriteBase*> m_pulsingStars;
    std::vector<lang::String> m_logged;
};

} // namespace larder4
