/*
 * Turns resource names into file paths under two folders and moves file contents in and out of
 * them. A text load resolves its folders on the calling thread, reads on the task runner, and
 * fills the shared request only when finished loads are completed, so a request stays pending
 * until that call is made. Text and sound writes go through one shared routine, which also counts
 * them and fires the after-write hook. Image and gradient lookups consult the resource folder
 * alone, never the cache.
 */
#include "platform/resources.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/text_file.h"

namespace cornered {

// The runner must not be null: loading and completing call it unchecked.
ResourceLoader::ResourceLoader(std::filesystem::path resourceFolder, std::unique_ptr<TaskRunner> taskRunner,
                               std::optional<std::filesystem::path> writableCache)
    : folder(std::move(resourceFolder)), tasks(std::move(taskRunner)), cacheFolder(std::move(writableCache)) {}

// Replaces any earlier hook; an empty function turns it off, since WriteFiles() tests it before
// calling.
void ResourceLoader::SetAfterWrite(std::function<void()> hook) { afterWrite = std::move(hook); }

// A leading '/' must be refused because joining a folder with an absolute path drops the folder.
// With '.' outside the allowed set, neither ".." nor an extension gets through: "maps/level1"
// passes, "maps/../x", "level1.txt" and "maps//x" do not.
bool ResourceLoader::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '-' || c == '/';
        if (!allowed) return false;
    }
    return name.find("//") == std::string_view::npos;
}

std::filesystem::path ResourceLoader::ReadPath(const std::filesystem::path& relative) const {
    if (cacheFolder) {
        std::error_code ignored;
        std::filesystem::path cached = *cacheFolder / relative;
        // An error while checking counts as not there, so the lookup falls back to the resource
        // folder, whose path is returned without checking that it exists.
        if (std::filesystem::exists(cached, ignored)) return cached;
    }
    return folder / relative;
}

std::optional<std::filesystem::path> ResourceLoader::TextResourcePath(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    return ReadPath(std::string(name) + TEXT_EXTENSION);
}

std::optional<std::filesystem::path> ResourceLoader::SoundPath(std::string_view name) const {
    if (!IsValidName(name)) return std::nullopt;
    return ReadPath(std::filesystem::path("sounds") / (std::string(name) + ".wav"));
}

std::shared_ptr<TextResourceRequest> ResourceLoader::LoadTextAsync(std::string_view name) {
    auto request = std::make_shared<TextResourceRequest>();
    request->name = std::string(name);
    const bool valid = IsValidName(name);
    if (!valid) Log("Resource name \"" + request->name + "\" is not valid; loading nothing");
    // Stays empty for an invalid name. The task is queued all the same, so the request still
    // becomes done, with no text, and a caller waiting on it does not hang.
    std::vector<std::filesystem::path> folders;
    if (valid && cacheFolder) folders.push_back(*cacheFolder);
    if (valid) folders.push_back(folder);
    // The task needs its own copy: the view may no longer be valid by the time the read runs.
    const std::string base(name);
    // The read owns its result until the completion hands it to the request on the main thread.
    struct Read {
        std::optional<std::string> text;
        std::optional<std::string> check;
        // A file refused for its size is named in the log (on the main thread); it reads as missing.
        std::vector<std::string> refused;
    };
    auto read = std::make_shared<Read>();
    tasks->Run(
        [read, folders, base] {
            const auto readFile = [&read](const std::filesystem::path& file) {
                std::string problem;
                std::optional<std::string> text = ReadTextFile(file, &problem);
                if (problem == FILE_TOO_LARGE) read->refused.push_back(file.string() + " " + problem);
                return text;
            };
            for (const std::filesystem::path& from : folders) {
                read->text = readFile(from / (base + TEXT_EXTENSION));
                // Only a missing text moves on to the next folder. Once a text is found the search
                // ends, even without a check file, so a text is never paired with the other
                // folder's check.
                if (!read->text) continue;
                read->check = readFile(from / (base + CHECK_EXTENSION));
                return;
            }
        },
        [request, read] {
            for (const std::string& message : read->refused) Log("Resource " + message + "; read as missing");
            request->text = std::move(read->text);
            request->check = std::move(read->check);
            request->done = true;
        });
    return request;
}

void ResourceLoader::CompleteFinishedLoads() { tasks->CompleteFinished(); }

// The byte views are not copied here, so their owners must live until this returns.
bool ResourceLoader::WriteFiles(std::string_view name, const std::vector<FileBytes>& files) const {
    if (!IsValidName(name)) {
        Log("Resource name \"" + std::string(name) + "\" is not valid; nothing written");
        return false;
    }
    bool written = true;
    bool any = false;
    for (const FileBytes& file : files) {
        const std::filesystem::path path = cacheFolder.value_or(folder) / file.relative;
        std::string error;
        std::error_code folderError;
        // The cache folder is made on first use; the resource folder always exists.
        if (cacheFolder) std::filesystem::create_directories(path.parent_path(), folderError);
        if (folderError || !WriteTextFileAtomically(path, file.bytes, &error)) {
            Log("Could not write " + path.string() + ": " + (folderError ? folderError.message() : error));
            written = false;
            break;
        }
        any = true;
    }
    if (any) {
        // Counts once per call, so a text with its check file adds 1. It also counts when a later
        // file failed, because the first one has already changed what readers see.
        ++writeCount;
        if (afterWrite) afterWrite();
    }
    return written;
}

bool ResourceLoader::WriteTextResource(std::string_view name, std::string_view text, std::string_view check) const {
    const std::string base(name);
    return WriteFiles(name, {{base + TEXT_EXTENSION, text}, {base + CHECK_EXTENSION, check}});
}

bool ResourceLoader::WriteSound(std::string_view name, const PcmSound& sound) const {
    const std::string bytes = WavBytes(sound);
    return WriteFiles(name, {{std::filesystem::path("sounds") / (std::string(name) + ".wav"), bytes}});
}

bool ResourceLoader::HasImage(std::string_view name) const {
    if (!IsValidName(name)) return false;
    std::error_code ignored;
    return std::filesystem::exists(folder / "images" / (std::string(name) + ".png"), ignored);
}

std::optional<ColorGradient> ResourceLoader::LoadGradientPreset(std::string_view name) const {
    std::string problem;
    const auto text = ReadTextFile(folder / "gradients.json", &problem);
    if (!text) {
        Log("Gradient presets file " + (folder / "gradients.json").string() + " " + problem);
        return std::nullopt;
    }
    // With exceptions off, malformed JSON gives a discarded value, which is no object and so ends
    // as an unknown preset below.
    const nlohmann::json presets = nlohmann::json::parse(*text, nullptr, false);
    const std::string key(name);
    if (!presets.is_object() || !presets.contains(key)) {
        Log("Gradient preset \"" + key + "\" is unknown");
        return std::nullopt;
    }
    // Anything but an array of four numbers gives the default opaque white, so a preset holding
    // only "top": [1, 0, 0, 1] fades from red to white.
    auto color = [](const nlohmann::json& rgba) {
        Color c;
        if (rgba.is_array() && rgba.size() == 4 &&
            std::all_of(rgba.begin(), rgba.end(), [](const auto& v) { return v.is_number(); })) {
            c = {rgba[0].get<float>(), rgba[1].get<float>(), rgba[2].get<float>(), rgba[3].get<float>()};
        }
        return c;
    };
    const nlohmann::json& preset = presets[key];
    if (!preset.is_object()) return std::nullopt;
    return ColorGradient{color(preset.value("top", nlohmann::json())), color(preset.value("bottom", nlohmann::json()))};
}

}  // namespace cornered
