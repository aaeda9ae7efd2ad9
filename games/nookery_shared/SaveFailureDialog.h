#pragma once
#include "engine/frame/players/SaveFailureReport.h"

#include <string>

namespace nookery_shared {

// How the Nookery games tell the player that a save failed, or that saved
// data was found damaged and kept aside: an OK-only notice on the yes/no
// question of the game's own dialog style, headed by the text
// "CTEXT_SAVE_FAILED_HEADER" or "CTEXT_DATA_DAMAGED_HEADER", in front of the
// current scene. It waits for a screen the player stays on: not the
// start-up screens ("SCENE_SPLASH", "SCENE_LOAD"), which leave by
// themselves, not while a scene switch is on its way, and not while the
// scene still shows one of these notices.
class SaveFailureDialog : public Vantor::iSaveFailureListener {
public:
    // The dialogs' names.
    static constexpr const char* kName = "CTEXT_SAVE_FAILED";
    static constexpr const char* kDamagedName = "CTEXT_DATA_DAMAGED";

    // okImage: the game's picture of an OK button in the section "default".
    explicit SaveFailureDialog(std::string okImage) : m_okImage(std::move(okImage)) {}

    bool showSaveFailure(const std::string& message) override;
    bool showDamagedData(const std::string& message) override;

private:
    bool show(const char* name, const char* headerKey, const std::string& message);

    std::string m_okImage;
};

} // namespace nookery_shared
