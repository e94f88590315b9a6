#include "escaper/map_check_file.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/crc32.h"

namespace cornered {
namespace {

constexpr char ENTRY_SEPARATOR = ' ';
constexpr std::string_view ENTRIES_KEY = "entries=";
constexpr std::string_view CRC32_KEY = "crc32=";
constexpr std::string_view BOARD_KEY = "board=";
constexpr int HEX_DIGITS = 8;
// More than any map has (529 x 529 pairs), few enough that no count overflows.
constexpr size_t MAX_COUNT_DIGITS = 9;

std::string Hex(uint32_t value) {
    std::string text(HEX_DIGITS, '0');
    for (int i = HEX_DIGITS - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = "0123456789abcdef"[value & 0xFu];
    return text;
}

// The lines of a text, without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The value after `key` on the line, in plain digits of the base and no more than `digits`
// of them (lowercase hex for base 16).
template <typename Number>
std::optional<Number> ValueOf(std::string_view line, std::string_view key, int base, size_t digits) {
    if (line.substr(0, key.size()) != key) return std::nullopt;
    const std::string_view value = line.substr(key.size());
    const bool plain = std::all_of(value.begin(), value.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (base == 16 && c >= 'a' && c <= 'f');
    });
    if (value.empty() || value.size() > digits || !plain) return std::nullopt;
    Number number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number, base);
    return number;
}

size_t EntriesOf(std::string_view mapText) {
    if (mapText.empty()) return 0;
    return static_cast<size_t>(std::count(mapText.begin(), mapText.end(), ENTRY_SEPARATOR)) + 1;
}

}  // namespace

MapFileCheck CheckOfMapText(std::string_view mapText, uint32_t boardStamp) {
    return {EntriesOf(mapText), Crc32(mapText), boardStamp};
}

std::string FormatMapFileCheck(const MapFileCheck& check) {
    return std::string(ENTRIES_KEY) + std::to_string(check.entries) + "\n" + std::string(CRC32_KEY) + Hex(check.crc32) +
           "\n" + std::string(BOARD_KEY) + Hex(check.board) + "\n";
}

std::optional<MapFileCheck> ParseMapFileCheck(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() != 3) return std::nullopt;
    const auto entries = ValueOf<size_t>(lines[0], ENTRIES_KEY, 10, MAX_COUNT_DIGITS);
    const auto crc32 = ValueOf<uint32_t>(lines[1], CRC32_KEY, 16, HEX_DIGITS);
    const auto board = ValueOf<uint32_t>(lines[2], BOARD_KEY, 16, HEX_DIGITS);
    if (!entries || !crc32 || !board) return std::nullopt;
    return MapFileCheck{*entries, *crc32, *board};
}

std::optional<MapFileProblem> CheckFileProblem(std::string_view mapText, const std::optional<std::string>& checkText,
                                               uint32_t boardStamp) {
    if (!checkText) {
        if (mapText.find_first_not_of("\r\n") == std::string_view::npos) return MapFileProblem{"the file is empty"};
        return std::nullopt;
    }
    const std::optional<MapFileCheck> check = ParseMapFileCheck(*checkText);
    if (!check) return MapFileProblem{"its check file cannot be read"};
    if (check->board != boardStamp) {
        return MapFileProblem{"it was built for another board (the layout has changed since)", true};
    }
    const MapFileCheck actual = CheckOfMapText(mapText, boardStamp);
    if (actual.entries != check->entries || actual.crc32 != check->crc32) {
        return MapFileProblem{"it is not the text its check file describes (" + std::to_string(actual.entries) +
                              " entries, crc32 " + Hex(actual.crc32) + "; written: " + std::to_string(check->entries) +
                              " entries, crc32 " + Hex(check->crc32) + ")"};
    }
    return std::nullopt;
}

}  // namespace cornered
