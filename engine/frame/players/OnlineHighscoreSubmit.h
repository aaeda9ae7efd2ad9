#pragma once
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/players/OnlineHighscoreTask.h"

namespace Vantor {

class Rand;

// Sends one score ("nodup"); the server's reply body is not read, only
// whether it answered with success.
class OnlineHighscoreSubmit final : public OnlineHighscoreTask {
public:
    // The encoded score draws its random part from generator.
    OnlineHighscoreSubmit(int32_t mode, const std::string& game, const std::string& baseUrl,
                          const HighScoreEntry& entry, Rand& generator);
    ~OnlineHighscoreSubmit() override;

    bool isSubmission() const override { return true; }

protected:
    int request() override;
};

} // namespace Vantor
