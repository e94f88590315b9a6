// The game's resource folder: text resources loaded in the background (on the backend's task
// runner), images and colour gradients by name, sounds by name, and atomic writes of text
// resources and sounds (what the game builds when they are missing: maps, on the web sounds).
//
// An optional cache folder holds what the game builds where the resource folder is read-only
// or not kept (the web build ships no maps or sounds and keeps them in browser storage): text
// resources and sounds are looked for there first, and every write goes there.
//
// A text resource "<name>.txt" is written with a check file beside it, "<name>.check", and
// read with the check file of the folder it was read from: whoever writes the text says
// there how to tell it whole (the map files keep their checksums there, their own text
// stays exactly the map).
//
// A resource name is a relative name without extension ("best_move_map_level1"); it may
// hold letters, digits, '_', '-' and '/' between folder names, never "..", so a name can
// only ever point inside the resource folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/task_runner.h"
#include "platform/wav_file.h"

namespace cornered {

// A pending load of a text resource.
class TextResourceRequest {
public:
    bool IsDone() const { return done; }
    // 0 while loading, 1 when done.
    float Progress() const { return done ? 1.0f : 0.0f; }
    // The text once done; nothing when no resource of that name exists (or before done).
    const std::optional<std::string>& Text() const { return text; }
    // The check file beside the text once done; nothing when it has none.
    const std::optional<std::string>& Check() const { return check; }
    const std::string& Name() const { return name; }

private:
    friend class ResourceLoader;
    std::string name;
    bool done = false;
    std::optional<std::string> text;
    std::optional<std::string> check;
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
    // Background reads run on `tasks`; built resources go to `cacheFolder` when given.
    ResourceLoader(std::filesystem::path folder, std::unique_ptr<TaskRunner> tasks,
                   std::optional<std::filesystem::path> cacheFolder = std::nullopt);

    const std::filesystem::path& Folder() const { return folder; }
    const std::optional<std::filesystem::path>& CacheFolder() const { return cacheFolder; }

    static constexpr const char* TEXT_EXTENSION = ".txt";
    static constexpr const char* CHECK_EXTENSION = ".check";

    // Starts reading "<name>.txt" and its check file, from the cache folder when the text is
    // there, else from the resource folder, on the task runner. The request is marked done at
    // a frame boundary after the read finishes (CompleteFinishedLoads()).
    std::shared_ptr<TextResourceRequest> LoadTextAsync(std::string_view name);
    // Frame boundary: publishes finished reads.
    void CompleteFinishedLoads();

    // The file a text resource is read from (the cache folder's when it is there), or
    // nothing when the name is not a valid resource name.
    std::optional<std::filesystem::path> TextResourcePath(std::string_view name) const;
    // Writes "<name>.txt", then its check file "<name>.check", each atomically, into the cache
    // folder, or the resource folder without one; logs and returns false on failure. A text
    // written without its check file (the second write failed) stands beside the earlier
    // check file, which then disagrees with it.
    bool WriteTextResource(std::string_view name, std::string_view text, std::string_view check) const;

    // The file of sound `name` ("sounds/<name>.wav", the cache folder's when it is there), or
    // nothing when the name is not a valid resource name.
    std::optional<std::filesystem::path> SoundPath(std::string_view name) const;
    // Writes "sounds/<name>.wav" atomically, as WriteTextResource writes.
    bool WriteSound(std::string_view name, const PcmSound& sound) const;

    // Runs after every file written (the web build saves its storage there).
    void SetAfterWrite(std::function<void()> afterWrite);
    // How many writes (a text with its check file, or a sound) were made so far: a reader
    // that found nothing may look again.
    uint64_t WriteCount() const { return writeCount; }

    // Images and gradient presets by name. An unknown name is logged once and answered
    // with nothing; the caller keeps its current look.
    bool HasImage(std::string_view name) const;
    std::optional<ColorGradient> LoadGradientPreset(std::string_view name) const;

    static bool IsValidName(std::string_view name);

private:
    // The cache folder's file when it exists there, else the resource folder's.
    std::filesystem::path ReadPath(const std::filesystem::path& relative) const;
    struct FileBytes {
        std::filesystem::path relative;
        std::string_view bytes;
    };
    // Writes the files in order and stops at the first that fails; the after-write hook runs
    // once, when any was written.
    bool WriteFiles(std::string_view name, const std::vector<FileBytes>& files) const;

    std::filesystem::path folder;
    std::unique_ptr<TaskRunner> tasks;
    std::optional<std::filesystem::path> cacheFolder;
    std::function<void()> afterWrite;
    mutable uint64_t writeCount = 0;
};

}  // namespace cornered
