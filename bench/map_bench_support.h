// Shared set-up of the map benchmarks: the shipped layouts, a scratch resource folder and
// an engine on the headless services whose selected level names a layout's files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/stored_progress.h"
#include "board/utils.h"
#include "escaper/board_layout.h"
#include "platform/engine.h"
#include "platform/frame_boundary_task_runner.h"
#include "platform/headless/headless_services.h"
#include "tests/support/temp_folder.h"

namespace cornered::bench {

// Initialised before the benchmarks of a file that includes this register their ranges.
const int LAYOUT_COUNT = Utils::GetLayoutCount();

// Number 3 reads layouts/layout3.json under the source resources. A layout that does not load
// prints its error and aborts the process, so callers need no check of their own.
inline BoardLayout ShippedLayout(int number) {
    const std::filesystem::path file =
        std::filesystem::path(CORNERED_SOURCE_RESOURCES) / "layouts" / ("layout" + std::to_string(number) + ".json");
    const BoardLayoutResult read = LoadBoardLayout(file);
    if (!read.layout) {
        std::fprintf(stderr, "%s\n", read.error.c_str());
        std::abort();
    }
    return *read.layout;
}

using testing::TempFolder;

inline std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& resourceFolder, int layout) {
    EngineServices services;
    services.settings = std::make_unique<SettingsStore>();
    StoredProgress::SetSelectedLevel(*services.settings, layout);
    services.resources = std::make_unique<ResourceLoader>(resourceFolder, std::make_unique<FrameBoundaryTaskRunner>());
    services.http = std::make_unique<ScriptedHttpClient>([](const std::function<void()>&) {});
    services.analytics = std::make_unique<RecordingAnalyticsClient>();
    services.system = std::make_unique<HeadlessSystem>();
    return std::make_unique<Engine>(std::move(services));
}

}  // namespace cornered::bench
