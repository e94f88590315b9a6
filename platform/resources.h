// The game's resource folder: text resources loaded in the background (on the backend's task
// runner), images and colour gradients by name, and atomic writes of text resources (the map
// builder's output).
//
// A resource name is a relative name without extension ("best_move_map_level1"); it may
// hold letters, digits, '_', '-' and '/' between folder names, never "..", so a name can
// only ever point inside the resource folder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/task_runner.h"

namespace cornered {

// A pending load of a text resource.
class TextResourceRequest {
public:
    bool IsDone() const { return done; }
    // 0 while loading, 1 when done.
    float Progress() const { return done ? 1.0f : 0.0f; }
    // The text once done; nothing when no resource of that name exists (or before done).
    const std::optional<std::string>& Text() const { return text; }
    const std::string& Name() const { return name; }

private:
    friend class ResourceLoader;
    std::string name;
    bool done = false;
    std::optional<std::string> text;
};

// Two colours blended from top to bottom, used for 3D text labels.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
struct ColorGradient {
    Color top;
    Color bottom;
};

class ResourceLoader {
public:
    // Background reads run on `tasks`.
    ResourceLoader(std::filesystem::path folder, std::unique_ptr<TaskRunner> tasks);

    const std::filesystem::path& Folder() const { return folder; }

    // Starts reading "<folder>/<name>.txt" on the task runner. The request is marked done
    // at a frame boundary after the read finishes (CompleteFinishedLoads()).
    std::shared_ptr<TextResourceRequest> LoadTextAsync(std::string_view name);
    // Frame boundary: publishes finished reads.
    void CompleteFinishedLoads();

    // The path of a text resource, or nothing when the name is not a valid resource name.
    std::optional<std::filesystem::path> TextResourcePath(std::string_view name) const;
    // Writes "<folder>/<name>.txt" atomically; logs and returns false on failure.
    bool WriteTextResource(std::string_view name, std::string_view text) const;

    // Images and gradient presets by name. An unknown name is logged once and answered
    // with nothing; the caller keeps its current look.
    bool HasImage(std::string_view name) const;
    std::optional<ColorGradient> LoadGradientPreset(std::string_view name) const;

    static bool IsValidName(std::string_view name);

private:
    std::filesystem::path folder;
    std::unique_ptr<TaskRunner> tasks;
};

}  // namespace cornered
