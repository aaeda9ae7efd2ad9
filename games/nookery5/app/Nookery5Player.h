#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/players/AbstractPlayer.h"

#include <array>
#include <vector>

namespace nookery5 {

// The saved progress of one player. Screens and rounds read and change the
// fields directly; the player manager writes them into its player list
// (the player's own file holds nothing). Locations are numbered 1-12,
// rounds 1-5, requests 1-15, containers 1-16; entry n - 1 of a table
// belongs to number n.
//
// The numbers that index tables are clamped when read, so a hand-edited or
// damaged list cannot make a screen index outside a table; the queries
// answer -1, false or change nothing for numbers out of range.
class Nookery5Player : public Vantor::AbstractPlayer {
public:
    static constexpr const char* kTypeName = "Nookery5Player";
    static constexpr int kLocations = 12;
    static constexpr int kRounds = 5;
    static constexpr int kRequests = 15;
    static constexpr int kContainers = 16;
    static constexpr int kTutorials = 11;
    static constexpr int kTrophies = 12;
    static constexpr int kNoTime = 2147483647;
    // The most unique items read for one location.
    static constexpr int kMostUniqueItems = 256;

    // What wasFound asks about.
    enum FoundKind { kHint = 0, kThermometer = 1, kMagnet = 2, kCamera = 3, kExplodable = 4, kCollectable = 5 };

    Nookery5Player() = default;
    // A new player; the name cleaned for use in a file name.
    explicit Nookery5Player(const Vantor::UTF8String& name);

    // "name" (cleaned), then the progress; nothing without a node.
    void readProperties(const Vantor::PropertyNode* node) override;
    // "name", the type name, then the progress.
    void writeProperties(Vantor::PropertyNode& node) const override;
    void readProgress(const Vantor::PropertyNode& node);
    void writeProgress(Vantor::PropertyNode& node) const;

    int countMarks12x4() const;
    int countMarks12x3() const;
    int countMarks2x6() const;
    // The latest round of the location, from its highest scored round down,
    // whose requests asked for the group; -1 when none did or no round of
    // the location is scored.
    int roundOfGroup(int location, int groupId) const;
    bool wasFound(int kind, int location, int index) const;

    // Containers 1-16.
    bool isBonusRoundCompleted(int container) const;
    void setBonusRoundCompleted(int container, bool done);
    bool isContainerOpened(int container) const;
    void setContainerOpened(int container, bool opened);

    // By location, round and request.
    std::array<std::array<std::array<int, kRequests>, kRounds>, kLocations> requestGroups = filledGroups();
    int numHints = 3;
    int currentContainer = 1;
    int currentRound = 1;
    int previousRound = 1;
    // The attic's console step; never saved.
    int atticState = 1;
    bool blitzOnline = false;
    std::array<bool, kTutorials> seenTutorial{};
    std::array<bool, kContainers> openedContainer{};
    std::array<int, kLocations> blitzTimes = filledTimes();
    std::array<std::array<int, kRounds>, kLocations> roundScores{};
    // Entry c - 1 is container c; the last entry is kept but never set by play.
    std::array<bool, kContainers + 1> bonusRoundCompleted{};
    std::array<std::array<bool, kRounds>, kLocations> starShown{};
    std::array<std::array<bool, 2>, kLocations> thermometersFound{};
    std::array<std::array<bool, 3>, kLocations> explodablesFound{};
    std::array<std::array<bool, 4>, kLocations> hintsFound{};
    std::array<bool, kLocations> collectablesFound{};
    std::array<std::array<bool, 2>, kLocations> camerasFound{};
    std::array<bool, kTrophies> trophiesFound{};
    std::array<bool, kTrophies> seenTrophy{};
    std::array<std::vector<int>, kLocations> uniqueFound;

private:
    static std::array<std::array<std::array<int, kRequests>, kRounds>, kLocations> filledGroups();
    static std::array<int, kLocations> filledTimes();
};

} // namespace nookery5
