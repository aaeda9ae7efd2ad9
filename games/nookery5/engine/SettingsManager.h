#pragma once
#include "engine/frame/players/SettingsService.h"
#include "games/nookery5/engine/GameSettingsFields.h"

#include <memory>
#include <string>

namespace Vantor {

class PropertyNode;

// Keeps the game's settings object in the user's registry under
// "Software\Quillmarch\" + game id, one untyped value per setting (numbers
// of "Integer" settings as 32-bit numbers, everything else as text), and
// "shutdowncorrect" beside them. The settings travel to and from the
// registry through a property node "GameSettngs". Each save replaces the
// key's values in one write, so two runs never leave a mix of their saves.
class SettingsManager : public SettingsService {
public:
    // Loads at once (the settings, then the shut-down check). A store made
    // while the game window exists hears the window's switches of screen
    // mode (message 514); one made before it never does.
    SettingsManager(std::unique_ptr<GameSettingsFields> settings, const std::string& gameId,
                    bool windowExists = false);
    // A clean end: "shutdowncorrect" saved as "true".
    ~SettingsManager() override;
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    static constexpr std::size_t kLongestName = 259;
    static constexpr std::size_t kLongestData = 260;

    GameSettingsFields& settings() const { return *m_settings; }
    const std::string& keyPath() const { return m_keyPath; }
    // Stores the path with every "/" made a "\".
    void setPath(std::string path);
    // Writes the settings; a failure is reported (reportSaveFailure).
    void save();
    // One untyped value per readable value of the key.
    void readRegistry(PropertyNode& node) const;

    bool isFullscreen() const override { return m_settings->isFullscreen(); }
    void setFullscreen(bool on) override { m_settings->setFullscreen(on); }
    float soundVolume() const override { return m_settings->soundVolume(); }
    float musicVolume() const override { return m_settings->musicVolume(); }
    bool wasShutdownCorrect() const override { return m_cleanExit; }
    void onMessage(const Message& message) override;
    void setShutdownCorrect(bool correct) override { m_cleanExit = correct; }

protected:
    void readStored() override;
    void saveSettings() override { save(); }

private:
    std::unique_ptr<GameSettingsFields> m_settings;
    std::string m_keyPath;
    bool m_cleanExit = true;
    bool m_hearsWindow = false;
};

} // namespace Vantor
