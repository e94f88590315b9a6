// settings.json as the game loads it at start: the input is the file, in a folder of this
// process's own, emptied after every run (a bad file is set aside beside it, and those copies
// must not pile up). The store is then read and saved as the main menu does, and the
// player's progress read as the match does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/constants.h"
#include "board/stored_progress.h"
#include "platform/data_folder.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using cornered::Constants;
    using cornered::StoredProgress;
    static const cornered::testing::TempFolder folder("fuzz-settings");
    const std::filesystem::path file = folder.Path() / cornered::SETTINGS_FILE_NAME;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        cornered::SettingsStore settings(file);
        settings.GetFloat(Constants::MUSIC_VOLUME, 0.5f);
        settings.GetString(Constants::USER_CONSENT);
        StoredProgress::WriteLevelDefaults(settings);
        settings.Save();
        StoredProgress::IsTutorialMatch(settings);
        StoredProgress::LastShownHint(settings);
        if (StoredProgress::AdvanceAfterWin(settings)) settings.Save();
    }
    folder.Empty();
    return 0;
}
