#pragma once
#include "engine/frame/players/HighScoreEntry.h"

namespace nookery5 {

// An entry of the blitz best-time tables. Until it is built it behaves as its base.
class Nookery5ScoreEntry : public Vantor::HighScoreEntry {
public:
    static constexpr const char* kTypeName = "Nookery5Score";
};

} // namespace nookery5
