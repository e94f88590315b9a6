// The settings file, one JSON object (format version 1):
//
//   {
//     "floats": { "cameraViewAngle": -0.0, "musicVolume": 0.7 },
//     "ints": { "maxUnlockedLevel": 3, "selectedLevel": 2 },
//     "strings": { "UserConsent": "Yes" },
//     "version": 1
//   }
//
// Each type has its own section, so a value always reads back with the type it was stored
// with. Members are written in name order; a missing section is an empty one, other
// members are ignored.
// - ints: JSON integers within the 32-bit range.
// - floats: JSON numbers, written with the shortest digits that strtof reads back as the
//   same 32-bit float and read with strtof, so every finite float (subnormals, -0 and
//   FLT_MAX included) survives exactly. NaN and the infinities, which JSON numbers cannot
//   hold, are the texts "NaN", "Infinity" and "-Infinity"; a NaN reads back as the quiet
//   NaN (its sign and payload are not kept). A plain integer is accepted as a float.
// - strings: JSON texts, UTF-8. Invalid UTF-8 is replaced by U+FFFD when a key or text is
//   set, so memory and file always agree.
//
// Loading:
// - A missing file is an empty store, silently.
// - One unreadable value costs only that value (settings_text_repair.h): bytes that are
//   not UTF-8 and lone surrogates in a text become U+FFFD, a number beyond the float range,
//   a bare word or words with blanks between them ("1 5") become null and are skipped
//   below. The file as it was is then copied to "<file>.corrupt-<UTC time>" (with "-2",
//   "-3"... when that name is taken, so an earlier one is never overwritten) and rewritten
//   with the values that were read; one log line names both paths.
// - A file that cannot be read or parsed even so (its structure is damaged: cut short, a
//   missing brace), is larger than the 64 MiB any file read may hold, or is no settings
//   file (not an object, no version, a version number other than 1), is renamed to
//   "<file>.corrupt-<UTC time>"; the store starts empty and one log line names both paths.
// - A single value of the wrong JSON type, an int out of range, a key already taken by an
//   earlier section (ints, then floats, then strings), a section that is not an object or
//   a version that is no number is skipped; one log line names every skipped value. The
//   next Save() drops them. A version of 1.0 is version 1.
// - Temporary files left by saves that were killed ("<file>.tmp-XXXXXX") are removed; only
//   one game process uses a data folder at a time.
#include "platform/settings_store.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/settings_json.h"
#include "platform/settings_text_repair.h"
#include "platform/text_file.h"
#include "platform/utf8.h"

namespace cornered {
namespace {

constexpr int FORMAT_VERSION = 1;
constexpr const char* VERSION_MEMBER = "version";
constexpr const char* INTS_SECTION = "ints";
constexpr const char* FLOATS_SECTION = "floats";
constexpr const char* STRINGS_SECTION = "strings";
constexpr const char* NAN_TEXT = "NaN";
constexpr const char* INFINITY_TEXT = "Infinity";
constexpr const char* NEGATIVE_INFINITY_TEXT = "-Infinity";
constexpr size_t MAX_SKIPPED_KEYS_NAMED = 10;

std::string ValidKey(std::string_view key) {
    bool replaced = false;
    std::string valid = ToValidUtf8(key, replaced);
    if (replaced) Log("Setting key \"" + valid + "\" was not valid UTF-8; its invalid bytes were replaced by U+FFFD");
    return valid;
}

SettingsJson FloatToJson(float value) {
    if (std::isnan(value)) return NAN_TEXT;
    if (std::isinf(value)) return value > 0.0f ? INFINITY_TEXT : NEGATIVE_INFINITY_TEXT;
    return value;
}

std::optional<int> IntFromJson(const SettingsJson& json) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(value);
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(value);
    }
    return std::nullopt;
}

std::optional<float> FloatFromJson(const SettingsJson& json) {
    if (json.is_number_float()) return json.get<float>();
    if (json.is_number_unsigned()) return static_cast<float>(json.get<std::uint64_t>());
    if (json.is_number_integer()) return static_cast<float>(json.get<std::int64_t>());
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == NAN_TEXT) return std::numeric_limits<float>::quiet_NaN();
        if (text == INFINITY_TEXT) return std::numeric_limits<float>::infinity();
        if (text == NEGATIVE_INFINITY_TEXT) return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<std::string> StringFromJson(const SettingsJson& json) {
    if (json.is_string()) return json.get<std::string>();
    return std::nullopt;
}

// Why the parsed file cannot be a settings file, or nothing when it can: a JSON object with
// a version. A version that is a number other than 1 is another format, kept aside whole;
// one that is no number at all (a hand-edited or repaired value) is an odd value like any
// other, and the file is read as the one format there is.
std::optional<std::string> ShapeProblem(const SettingsJson& root) {
    if (!root.is_object()) return "is not a JSON object";
    const auto version = root.find(VERSION_MEMBER);
    if (version == root.end()) return "has no format version";
    if (version->is_number() && *version != FORMAT_VERSION) return "has the unknown format version " + version->dump();
    return std::nullopt;
}

// "20261222T215222Z": sorts by time and is valid in every file system's names.
std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path FreeSetAsidePath(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcTimestamp();
    std::filesystem::path candidate = base;
    std::error_code ignored;
    for (int suffix = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored)); ++suffix) {
        candidate = base + "-" + std::to_string(suffix);
    }
    return candidate;
}

void SetAside(const std::filesystem::path& file, const std::string& problem) {
    const std::filesystem::path target = FreeSetAsidePath(file);
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error) {
        Log("Settings file " + file.string() + " " + problem + " and could not be moved to " + target.string() + " (" +
            error.message() + "); starting with empty settings");
        return;
    }
    Log("Settings file " + file.string() + " " + problem + "; moved it to " + target.string() +
        " and started with empty settings");
}

// Keeps the file as it was beside it, before it is rewritten with the values that could be
// read; false (logged) when no copy could be made.
bool KeepCopy(const std::filesystem::path& file, size_t repairs) {
    const std::filesystem::path target = FreeSetAsidePath(file);
    const std::string what =
        "Settings file " + file.string() + " held " + std::to_string(repairs) + " unreadable value(s) or character(s)";
    std::error_code error;
    std::filesystem::copy_file(file, target, error);
    if (error) {
        Log(what + "; the values that could be read are used, but no copy could be made at " + target.string() + " (" +
            error.message() + "), so the file is left as it is");
        return false;
    }
    Log(what + "; kept a copy at " + target.string() + " and the file now holds the values that could be read");
    return true;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path settingsFile) : file(std::move(settingsFile)) { Load(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<int>(found->second)) return defaultValue;
    return std::get<int>(found->second);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<float>(found->second)) return defaultValue;
    return std::get<float>(found->second);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const auto runOnly = runOnlyStrings.find(key); runOnly != runOnlyStrings.end()) return runOnly->second;
    const auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<std::string>(found->second)) return std::string(defaultValue);
    return std::get<std::string>(found->second);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end() || runOnlyStrings.find(key) != runOnlyStrings.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    EndRunOnlyValue(key);
    values.insert_or_assign(ValidKey(key), value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    EndRunOnlyValue(key);
    values.insert_or_assign(ValidKey(key), value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    EndRunOnlyValue(key);
    std::string validKey = ValidKey(key);
    bool replaced = false;
    std::string validValue = ToValidUtf8(value, replaced);
    if (replaced) {
        Log("Setting \"" + validKey +
            "\" was given a text that is not valid UTF-8; its invalid bytes were replaced by U+FFFD");
    }
    values.insert_or_assign(std::move(validKey), std::move(validValue));
}

void SettingsStore::SetStringForThisRun(std::string_view key, std::string_view value) {
    runOnlyStrings.insert_or_assign(std::string(key), std::string(value));
}

void SettingsStore::EndRunOnlyValue(std::string_view key) {
    if (const auto found = runOnlyStrings.find(key); found != runOnlyStrings.end()) runOnlyStrings.erase(found);
}

bool SettingsStore::Save() {
    ++saveCount;
    return WriteFile();
}

bool SettingsStore::WriteFile() const {
    if (file.empty()) return true;
    SettingsJson ints = SettingsJson::object();
    SettingsJson floats = SettingsJson::object();
    SettingsJson strings = SettingsJson::object();
    for (const auto& [key, value] : values) {
        if (const int* integer = std::get_if<int>(&value)) {
            ints[key] = *integer;
        } else if (const float* number = std::get_if<float>(&value)) {
            floats[key] = FloatToJson(*number);
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    SettingsJson root = SettingsJson::object();
    root[VERSION_MEMBER] = FORMAT_VERSION;
    root[INTS_SECTION] = std::move(ints);
    root[FLOATS_SECTION] = std::move(floats);
    root[STRINGS_SECTION] = std::move(strings);
    // The setters keep every text valid UTF-8; replacing rather than throwing keeps a save
    // from ever stopping the game should one slip through.
    const std::string text = root.dump(2, ' ', false, SettingsJson::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteTextFileAtomically(file, text, &error)) {
        Log("Could not save the settings to " + file.string() + " (" + error + "); the previous file is kept");
        return false;
    }
    return true;
}

void SettingsStore::Load() {
    RemoveStaleTemporaryFiles(file);
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return;
    std::string readProblem;
    const std::optional<std::string> text = ReadTextFile(file, &readProblem);
    if (!text) {
        SetAside(file, readProblem);
        return;
    }
    const RepairedSettingsText repaired = RepairSettingsText(*text);
    const SettingsJson root = SettingsJson::parse(repaired.text, nullptr, false);
    if (root.is_discarded()) {
        SetAside(file, text->empty() ? "is empty" : "is not valid JSON (damaged or cut short)");
        return;
    }
    if (const auto problem = ShapeProblem(root)) {
        SetAside(file, *problem);
        return;
    }

    std::vector<std::string> skipped;
    if (!root.at(VERSION_MEMBER).is_number()) skipped.emplace_back(VERSION_MEMBER);
    const auto readSection = [&](const char* section, auto fromJson) {
        const auto found = root.find(section);
        if (found == root.end()) return;
        if (!found->is_object()) {
            skipped.emplace_back(section);
            return;
        }
        for (const auto& [key, json] : found->items()) {
            auto value = fromJson(json);
            if (!value || !values.emplace(key, std::move(*value)).second) {
                skipped.push_back(std::string(section) + "." + key);
            }
        }
    };
    readSection(INTS_SECTION, IntFromJson);
    readSection(FLOATS_SECTION, FloatFromJson);
    readSection(STRINGS_SECTION, StringFromJson);
    if (repaired.repairs > 0 && KeepCopy(file, repaired.repairs)) WriteFile();
    if (skipped.empty()) return;

    std::string named;
    for (size_t i = 0; i < skipped.size() && i < MAX_SKIPPED_KEYS_NAMED; ++i)
        named += (i == 0 ? "" : ", ") + skipped[i];
    if (skipped.size() > MAX_SKIPPED_KEYS_NAMED) named += ", ...";
    Log("Settings file " + file.string() + ": skipped " + std::to_string(skipped.size()) +
        " value(s) of the wrong type or out of range (" + named + "); they read as their defaults");
}

}  // namespace cornered
