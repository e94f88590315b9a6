// The two map files read as their format describes them and no more, with nothing of the
// game's readers: one line, entries separated by single blanks, none leading or trailing;
// a best-move entry "<chaser index>:<escaper index>=<move index 0..4>", a path entry
// "<first index>:<last index>=<index>,...,<index>" whose path runs from its first index to its
// last. A key given twice keeps its last value. And the check file beside each, with a CRC-32
// of its own, bit by bit.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace cornered::plain_map_files {

struct Entries {
    std::map<std::string, std::string> values;  // by key "<index>:<index>"
    size_t count = 0;                           // entries in the file, a repeated key each time
    std::string problem;                        // empty when the text is of the format
};

inline Entries Read(const std::string& text, bool paths) {
    static const std::regex bestMove(R"(^(\d+):(\d+)=([0-4])$)");
    static const std::regex path(R"(^(\d+):(\d+)=((\d+)(,\d+)*,(\d+)|\d+)$)");
    Entries entries;
    if (text.empty()) return entries;
    size_t start = 0;
    while (true) {
        const size_t blank = text.find(' ', start);
        const std::string entry = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        std::smatch parts;
        if (!std::regex_match(entry, parts, paths ? path : bestMove)) {
            entries.problem = "entry " + std::to_string(entries.count + 1) + " \"" + entry.substr(0, 40) + "\"";
            return entries;
        }
        if (paths && (parts[4].str() != parts[1].str() || parts[6].str() != parts[2].str())) {
            entries.problem = "path " + entry.substr(0, 40) + " does not run between its key's positions";
            return entries;
        }
        entries.values[parts[1].str() + ":" + parts[2].str()] = parts[3].str();
        ++entries.count;
        if (blank == std::string::npos) return entries;
        start = blank + 1;
    }
}

inline uint32_t BitwiseCrc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

// The check file a map text should have, board stamp aside: "entries=N\ncrc32=<hex>\n".
inline std::string CheckLinesOf(const Entries& entries, const std::string& text) {
    std::ostringstream lines;
    lines << "entries=" << entries.count << "\ncrc32=" << std::hex;
    lines.width(8);
    lines.fill('0');
    lines << BitwiseCrc32(text) << "\n";
    return lines.str();
}

}  // namespace cornered::plain_map_files
