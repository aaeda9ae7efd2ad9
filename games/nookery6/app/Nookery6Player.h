#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/players/AbstractPlayer.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace nookery6 {

// The saved progress of one player. Screens and rounds read and change the
// fields directly and save through the player manager. Numbers are 1-based
// in every operation (trips, locations 1-16, rounds 1-5, positions 1-15);
// entry n of a list belongs to number n, so a list index is the number - 1.
//
// Every list keeps its fixed length: the reader pads a short list with
// defaults and drops what a long one holds beyond it, and clamps the numbers
// that the game uses as indexes, so a hand-edited or damaged file cannot
// make a screen index outside a list.
class Nookery6Player : public Vantor::AbstractPlayer {
public:
    static constexpr const char* kTypeName = "Nookery6Player";
    static constexpr int kTrips = 16;
    static constexpr int kLocations = 16;
    static constexpr int kRounds = 5;
    // Every round of every location: the whole game played.
    static constexpr int kAllRounds = kLocations * kRounds;
    static constexpr int kPositions = 15;
    static constexpr int kTrophies = 18;
    static constexpr int kTutorials = 11;
    // The last trip has no bonus round.
    static constexpr int kBonusTrips = 15;
    static constexpr int kNoTime = 2147483647;
    static constexpr int kDoneScore = 10;

    class _Factory : public Vantor::SharedFactory {
    public:
        std::shared_ptr<Vantor::BaseObject> createFromLua(const Vantor::LuaVar& table) override;
        std::shared_ptr<Vantor::BaseObject> createFromProperty(const Vantor::PropertyPtr& property) override;
        static std::shared_ptr<Vantor::SharedFactory> makeShared();
    };

    Nookery6Player() = default;
    // The name cleaned for use in a file name (cleanPlayerName), here and
    // when read from the list.
    explicit Nookery6Player(const Vantor::UTF8String& name);

    void readProperties(const Vantor::PropertyNode* node) override;
    void writeProperties(Vantor::PropertyNode& node) const override;
    // The player's own file holds the same progress; it is read after the
    // list, so it is what a restart finds.
    void writeFileData(Vantor::PropertyNode& node) const override;
    void readFileData(const Vantor::PropertyNode& node) override;

    // Round scores.
    void setRoundScore(int location, int round, int score);
    int getRoundScore(int location, int round) const;
    int countDoneRounds() const;
    int lastScoredRound(int location) const;
    bool isBonusRoundDue() const;

    // Round item groups.
    void setRoundGroupItem(int location, int round, int position, const Vantor::UTF8String& name);
    Vantor::UTF8String getRoundGroupItem(int location, int round, int position) const;
    bool hasRoundGroupItems(int location, int round) const;
    int findRoundOfGroupItem(int location, const Vantor::UTF8String& name) const;

    // Found items.
    void addSpecialItemFound(int location, const Vantor::UTF8String& name);
    int countSpecialItemsFound(int location, int kind) const;
    bool hasFoundAllOfKind(int kind) const;
    bool hasFoundAllSpecialItems() const;
    void setUniqueItemFound(int location, const Vantor::UTF8String& name, bool found);
    bool isUniqueItemFound(int location, const Vantor::UTF8String& name) const;

    // Bonus rounds done, by trip 1-15; trip 16 has none and reads false.
    bool isBonusRoundCompleted(int trip) const;
    void setBonusRoundCompleted(int trip, bool done);

    // The current trip's locations and rounds from the Lua table
    // "WorldTrips"; empty when the table or the trip is missing.
    void loadTripRounds();

    // Saved fields.
    int currentTrip = 1;
    int highestTrip = 1;
    int numberHints = 3;
    int numHintsLeftToFind = 4;
    int timePlayed = 0;
    int currentContainer = 1;
    int currentRound = 1;
    int previousRound = 1;
    bool playedFirstBlitz = false;
    bool seenOpeningVignette = false;
    bool seenEndgameVignette = false;
    bool completedEntireGame = false;
    std::array<int, kLocations> blitzBestTime = filled<int, kLocations>(kNoTime);
    std::array<bool, kBonusTrips> bonusRoundCompleted{};
    std::array<int, kTrips> blitzLocationCompleted{};
    std::array<bool, kTrophies> gotTrophy{};
    std::array<int, kTrophies> gotTrophyWhere = filled<int, kTrophies>(-1);
    // By location, round and position, position fastest.
    std::vector<Vantor::UTF8String> roundGroupItems =
        std::vector<Vantor::UTF8String>(kLocations * kRounds * kPositions, Vantor::UTF8String("empty"));
    std::array<bool, kTrophies> seenTrophy{};
    std::array<bool, kTutorials> seenTutorial{};
    std::array<std::vector<Vantor::UTF8String>, kLocations> specialItemsFound;
    std::array<std::vector<Vantor::UTF8String>, kLocations> uniqueItemsFound;
    // By location and round, round fastest.
    std::array<int, kLocations * kRounds> roundScore{};

    // Run-time fields, never saved.
    bool hintUsedThisTrip = false;
    bool lastRoundOfTrip = false;
    bool clickedMoreGames = false;
    int roundMode = 1;
    bool replayingRound = false;
    std::vector<int> tripLocations;
    std::vector<int> tripRounds;

private:
    template <class T, std::size_t N>
    static std::array<T, N> filled(T value)
    {
        std::array<T, N> items;
        items.fill(value);
        return items;
    }

    void writeProgress(Vantor::PropertyNode& node) const;
    void readProgress(const Vantor::PropertyNode& node);
    // Grid cells; -1 (and a log line naming the caller) when out of range.
    static int scoreCell(int location, int round, const char* caller);
    static int itemCell(int location, int round, int position, const char* caller);
    static bool isLocation(int location, const char* caller);
};

} // namespace nookery6
