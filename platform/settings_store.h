// The persistent key-value store of the game: typed ints, 32-bit floats and texts under
// text keys. Reads name their default; writes stay in memory until Save().
//
// The store lives in one JSON file that every Save() replaces atomically, so a crash
// mid-save leaves either the old or the new file. A file that cannot be read or parsed is
// set aside under a new name and the store starts empty; the game never stops for it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace cornered {

class SettingsStore {
public:
    // A store that is never written to disk (tools and tests that need no persistence).
    SettingsStore() = default;
    // A store backed by the given file, loaded now (the format is described at the top of
    // settings_store.cpp). A missing file is an empty store.
    explicit SettingsStore(std::filesystem::path file);

    // A missing key, or a value stored with another type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    // A write replaces whatever the key held, of any type. Every float comes back exactly,
    // NaN and the infinities too (a NaN as the quiet NaN). Keys and texts are UTF-8; bytes
    // that are not valid UTF-8 are replaced by U+FFFD, with a log line.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A text that GetString and HasKey see instead of the key's stored value for as long as
    // this store lives or until the key is written; it is never saved (an option given for
    // one run).
    void SetStringForThisRun(std::string_view key, std::string_view value);

    // Writes every value to the file. Returns false, and logs why, when the file could
    // not be replaced; the previous file is then left as it was and the values stay in
    // memory. A store without a file always succeeds.
    bool Save();

    // How many times Save() has been called; lets tests check "saved once".
    int SaveCount() const { return saveCount; }
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    // Save() without counting it: also used when a file with unreadable values is rewritten.
    bool WriteFile() const;
    void EndRunOnlyValue(std::string_view key);

    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::string, std::less<>> runOnlyStrings;
    int saveCount = 0;
};

}  // namespace cornered
