// Small helpers for engine tests: a session with an empty scene registered under a name.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/headless/headless_session.h"

namespace cornered::testing {

inline HeadlessOptions OptionsWithResources(const std::filesystem::path& folder = {}) {
    HeadlessOptions options;
    options.resourceFolder = folder;
    return options;
}

// Registers `name` with the builder and loads it.
inline void LoadBuiltScene(
    HeadlessSession& session, const std::string& name, std::function<void(Scene&)> build = [](Scene&) {}) {
    session.GetEngine().RegisterScene(name, [build = std::move(build)](Scene& scene) {
        build(scene);
        return std::string();
    });
    session.LoadScene(name);
}

}  // namespace cornered::testing
