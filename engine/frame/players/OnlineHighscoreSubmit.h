#pragma once
#include "engine/frame/players/HighScoreEntry.h"
#include "engine/frame/players/OnlineHighscoreTask.h"

namespace Vantor {

// Sends one score ("nodup"); the server's reply body is not read, only
// whether it answered with success.
class OnlineHighscoreSubmit final : public OnlineHighscoreTask {
public:
    // The encoded score draws its random part from the application's
    // generator, or from one seeded by the clock when it has none.
    OnlineHighscoreSubmit(int32_t mode, const std::string& game, const std::string& baseUrl,
                          const HighScoreEntry& entry);
    ~OnlineHighscoreSubmit() override;

    bool isSubmission() const override { return true; }

protected:
    int request() override;
};

} // namespace Vantor
