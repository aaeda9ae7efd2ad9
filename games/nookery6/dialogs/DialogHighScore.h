#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/gui/Label.h"
#include "games/nookery6/dialogs/DialogNookery6.h"

#include <array>
#include <memory>
#include <string>

namespace Vantor {
class HighScoreEntry;
class HighScoreTable;
class ModifierBlink;
class OnlineHighscoreInfo;
class OnlineHighscoreRange;
} // namespace Vantor

namespace nookery6 {

// The high-score dialog: sixteen rows of the local table "default" or of a
// page of the online table, the player's online place in a line of its own,
// two buttons that switch tables and one that closes. The local table never
// looks empty: fewer than sixteen entries are topped up with sixteen
// invented scores (16000 down to 1000) under names from the texts.
//
// The online requests never hold a frame: the place and the page are asked
// for and looked at in update(). The place is asked only once the player
// has agreed to share; otherwise it reads "-". Choosing the local table
// drops a page still on its way.
class DialogHighScore : public DialogNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<DialogHighScore> {};

    static constexpr int kRows = 16;
    static constexpr int kPrefillStep = 1000;

    void readProperties(const Vantor::PropertyNode* node) override;
    void onShow() override;
    void update(int elapsedMs) override;

    // The other table: the online one after the local one and back.
    void toggleTable();
    void showLocal();
    void showGlobal();

    // The table of that name, made (room for 16) and topped up when it holds
    // fewer than 16 entries.
    static Vantor::HighScoreTable* localTable(const std::string& name);
    // Adds the sixteen invented scores under names of "CTEXT_HIGHSCORE_NAMES"
    // (none, logged, when the list is empty).
    static void prefill(Vantor::HighScoreTable& table);

    bool showingGlobal = false;
    int rangeStart = 0;

    Vantor::Label* placeColumn(int row) const { return m_rows[static_cast<std::size_t>(row)].place.get(); }
    Vantor::Label* nameColumn(int row) const { return m_rows[static_cast<std::size_t>(row)].name.get(); }
    Vantor::Label* scoreColumn(int row) const { return m_rows[static_cast<std::size_t>(row)].score.get(); }
    Vantor::Label* messageLabel() const { return m_messageLabel.get(); }
    Vantor::Label* placeLabel() const { return m_placeLabel.get(); }
    bool pageRequested() const { return m_pendingRequest != nullptr; }
    // The place asked for and not yet taken.
    bool placeRequested() const { return m_placeRequest != nullptr; }
    const std::shared_ptr<Vantor::ModifierBlink>& highlight() const { return m_highlight; }

private:
    struct Row {
        Vantor::SmartPtr<Vantor::Label> place;
        Vantor::SmartPtr<Vantor::Label> name;
        Vantor::SmartPtr<Vantor::Label> score;
    };

    static void onToggle(Vantor::ToStringable* dialog, Vantor::ToStringable* sender);
    void showOnlinePlace();
    void fillGlobal();
    void fillRow(int row, int64_t place, const Vantor::HighScoreEntry& entry);
    void setMessage(const std::string& key, bool dots);
    void highlightRow(int row);

    std::array<Row, kRows> m_rows;
    Vantor::SmartPtr<Vantor::Label> m_messageLabel;
    Vantor::SmartPtr<Vantor::Label> m_placeLabel;
    std::shared_ptr<Vantor::ModifierBlink> m_highlight;
    std::shared_ptr<Vantor::OnlineHighscoreRange> m_pendingRequest;
    std::shared_ptr<Vantor::OnlineHighscoreInfo> m_placeRequest;
    std::string m_noValueText = "-";
};

} // namespace nookery6
