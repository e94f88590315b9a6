// The escaper's text-keyed maps against std::unordered_map as the reference: seeded random
// runs of operations over keys of every kind (the game's, empty, long, bytes that are no
// text, near-identical), growth from nothing and into reserved room, clearing and refilling,
// batched filling, copies, and the path map's position blocks and numbering.
#include "escaper/text_key_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "escaper/map_types.h"

namespace cornered::testing {
namespace {

// A key of one of several kinds, chosen by the random draw.
std::string RandomKey(std::mt19937& random, size_t variety) {
    // The count must be above zero, as it is the divisor.
    const auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
    // The range is centred on zero: 120 gives -60 to 59, and the 0 appended below turns that into
    // -600 to 590.
    const auto number = [&](uint32_t range) {
        return std::to_string(static_cast<int32_t>(random() % range) - static_cast<int32_t>(range / 2));
    };
    // Only the long, common-part and word-boundary kinds use the variety. The others draw from
    // their full range even in a run meant to have few keys.
    switch (pick(6)) {
        case 0:  // position-text pairs as the best-move and distance maps hold
            return number(120) + "0,-25," + number(120) + "0:" + number(120) + "0,-25," + number(120) + "0";
        case 1:  // index pairs as the path map holds
            // 529 is 23 * 23, one index for each position of the board.
            return std::to_string(pick(529)) + ":" + std::to_string(pick(529));
        case 2:  // longer than a key keeps inside
            return std::string(TextKey::INLINE_CAPACITY + 1 + pick(40), static_cast<char>('a' + pick(3))) +
                   std::to_string(pick(variety));
        case 3: {  // any bytes, zero included, of any short length
            // The length can be zero, so the empty key turns up here as well. With just three byte
            // values, short keys repeat often and differ in little more than length or zero bytes.
            std::string bytes(pick(TextKey::INLINE_CAPACITY + 1), '\0');
            for (char& c : bytes) c = static_cast<char>(pick(3));
            return bytes;
        }
        case 4:  // one long common part that differs only at the end
            return "-600,-25,-100:-550,-25," + std::to_string(pick(variety));
        default:  // lengths around every word boundary of the hash
            return std::string(pick(20), 'x') + std::to_string(pick(variety));
    }
}

// Compares both ways: each visited entry must be in the reference, and each reference entry must
// be found by lookup. An entry that iteration reaches but find does not, or the reverse, fails one
// of the two loops.
template <typename Map>
void ExpectSameAsReference(const Map& map, const std::unordered_map<std::string, int32_t>& reference,
                           const std::string& where) {
    ASSERT_EQ(map.size(), reference.size()) << where;
    EXPECT_EQ(map.empty(), reference.empty()) << where;
    size_t visited = 0;
    for (const auto& [key, value] : map) {
        const auto expected = reference.find(std::string(key));
        ASSERT_NE(expected, reference.end()) << where << ": unexpected key " << key;
        EXPECT_EQ(value, expected->second) << where << ": " << key;
        // The count catches a key visited twice, which would pass each lookup in this loop.
        ++visited;
    }
    EXPECT_EQ(visited, reference.size()) << where;
    for (const auto& [key, value] : reference) {
        const auto found = map.find(key);
        ASSERT_NE(found, map.end()) << where << ": missing " << key;
        EXPECT_EQ(found->first, key) << where;
        EXPECT_EQ(found->second, value) << where;
    }
}

struct OperationRun {
    const char* what;
    uint32_t seed;
    size_t operations;
    size_t keyVariety;  // fewer kinds of key: more repeats and replacements
    size_t reserved;
};

TEST(TextKeyMap, RandomOperationsMatchTheStandardMap) {
    // The reservations choose the growth path. 100 places are soon outgrown, while 50000 cannot
    // be, since 20000 operations add at most one key each.
    const std::vector<OperationRun> runs = {
        {"few keys, many repeats", 1, 4000, 8, 0},
        {"growth from nothing", 2, 30000, 100000, 0},
        {"growth past a reservation", 3, 20000, 100000, 100},
        {"all in reserved room", 4, 20000, 100000, 50000},
    };
    for (const OperationRun& run : runs) {
        std::mt19937 random(run.seed);
        TextKeyMap<int32_t> map;
        std::unordered_map<std::string, int32_t> reference;
        map.reserve(run.reserved);
        for (size_t step = 0; step < run.operations; ++step) {
            // Key and value are drawn for every operation, even for those that use only the key.
            // The step number in the message and the fixed seed together lead back to a failing
            // call.
            const std::string key = RandomKey(random, run.keyVariety);
            const auto value = static_cast<int32_t>(random() % 1000);
            const std::string where = std::string(run.what) + ", step " + std::to_string(step);
            switch (random() % 7) {
                case 0: {
                    const auto [entry, added] = map.insert_or_assign(key, value);
                    const bool expectedAdded = reference.insert_or_assign(key, value).second;
                    ASSERT_EQ(added, expectedAdded) << where;
                    ASSERT_EQ(entry->second, value) << where;
                    break;
                }
                case 1: {
                    const auto [entry, added] = map.try_emplace(key, value);
                    const auto [expected, expectedAdded] = reference.try_emplace(key, value);
                    ASSERT_EQ(added, expectedAdded) << where;
                    // The expected value is the one the reference holds, not the one just drawn,
                    // because try_emplace leaves an existing entry as it was.
                    ASSERT_EQ(entry->second, expected->second) << where;
                    break;
                }
                case 2:
                    map[key] = value;
                    reference[key] = value;
                    break;
                case 3:
                    ASSERT_EQ(map[key], reference[key]) << where;  // adds a zero when missing
                    break;
                case 4: {
                    const auto expected = reference.find(key);
                    if (expected == reference.end()) {
                        // A missing key must throw and must not be added, which the size check
                        // after the switch would notice.
                        EXPECT_THROW((void)map.at(key), std::out_of_range) << where;
                        EXPECT_FALSE(map.contains(key)) << where;
                    } else {
                        ASSERT_EQ(map.at(key), expected->second) << where;
                    }
                    break;
                }
                case 5:
                    ASSERT_EQ(map.count(key), reference.count(key)) << where;
                    break;
                // The remaining draw, 6, is emplace, which like try_emplace keeps the value of a
                // key already present.
                default: {
                    const auto [entry, added] = map.emplace(key, value);
                    const auto [expected, expectedAdded] = reference.emplace(key, value);
                    ASSERT_EQ(added, expectedAdded) << where;
                    ASSERT_EQ(entry->second, expected->second) << where;
                    break;
                }
            }
            ASSERT_EQ(map.size(), reference.size()) << where;
        }
        // The full comparison walks both maps, so it runs once at the end of a run, while each
        // step checks only its own result and the size.
        ExpectSameAsReference(map, reference, run.what);
    }
}

TEST(TextKeyMap, ClearedMapsRefillAndCopiesStandAlone) {
    std::mt19937 random(7);
    TextKeyMap<int32_t> map;
    std::unordered_map<std::string, int32_t> reference;
    // The same map is filled, copied and cleared three times, so the later rounds fill a map that
    // has held entries before.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5000; ++i) {
            const std::string key = RandomKey(random, 3000);
            map.insert_or_assign(key, i);
            reference.insert_or_assign(key, i);
        }
        const TextKeyMap<int32_t> copy = map;
        TextKeyMap<int32_t> assigned;
        // Assignment must drop this entry. If it stayed, the comparison with the source would
        // fail.
        assigned["left over"] = 1;
        assigned = map;
        EXPECT_TRUE(copy == map);
        EXPECT_TRUE(assigned == map);
        map.clear();
        EXPECT_TRUE(map.empty());
        // The reference still holds this round's keys, so this looks up a key that was in the map
        // a moment ago.
        EXPECT_EQ(map.find(reference.begin()->first), map.end());
        ExpectSameAsReference(copy, reference, "copy after the original was cleared");
        ExpectSameAsReference(assigned, reference, "assigned copy");
        TextKeyMap<int32_t> moved = std::move(assigned);
        ExpectSameAsReference(moved, reference, "moved map");
        // The reference is emptied only after the copies were compared with it, and it has to be
        // empty before the next round to match the cleared map.
        reference.clear();
    }
    ExpectSameAsReference(map, reference, "cleared map");
}

TEST(TextKeyMap, EqualityIgnoresOrderButNotValuesOrKeys) {
    TextKeyMap<int32_t> a;
    TextKeyMap<int32_t> b;
    for (int i = 0; i < 100; ++i) a.insert_or_assign(std::to_string(i), i);
    // The same pairs go in from 99 down to 0, so the two maps are equal in content but were filled
    // in opposite order.
    for (int i = 99; i >= 0; --i) b.insert_or_assign(std::to_string(i), i);
    EXPECT_TRUE(a == b);
    // Here the sizes agree and one value differs. Further down the values agree again and one
    // extra key makes the difference.
    b["7"] = 8;
    EXPECT_FALSE(a == b);
    b["7"] = 7;
    b["100"] = 100;
    EXPECT_FALSE(a == b);
}

TEST(TextKey, LongKeysAreSharedByCopiesAndOutliveTheirMap) {
    const std::string longText = "-600,-25,-100:-550,-25,-100 and then some more text";
    // Declared outside the block so that it outlives the map. The text it shares must therefore
    // belong to the keys and not to the map.
    TextKey copy;
    {
        TextKeyMap<int32_t> map;
        map[longText] = 3;
        copy = map.begin()->first;
        const TextKey second = copy;
        EXPECT_EQ(second, copy);
        EXPECT_EQ(second.data(), copy.data()) << "a long key is shared, not copied";
    }
    EXPECT_EQ(std::string(copy), longText);
    EXPECT_EQ(copy.size(), longText.size());
    // The first position text has 13 characters, so the colon is at index 13 and the second text
    // starts at 14.
    EXPECT_EQ(copy.substr(14, 4), "-550");
    EXPECT_EQ(copy.find(':'), 13u);
    // A key built from two parts must equal one built from the whole text, so that callers need
    // not join the parts first.
    const TextKey joined("-600,-25,-100:", "-550,-25,-100");
    EXPECT_EQ(joined, std::string_view("-600,-25,-100:-550,-25,-100"));
    EXPECT_EQ(joined, TextKey(std::string_view("-600,-25,-100:-550,-25,-100")));
    // The second view has no length and runs to the string's closing zero. The key made here has
    // its own text, so it equals the copy by content and not by shared storage.
    EXPECT_EQ(TextKey(std::string_view(longText.data(), 20), std::string_view(longText.data() + 20)), copy);
}

TEST(TextKeyMapFiller, BatchedFillingStoresWhatDirectCallsStore) {
    std::mt19937 random(11);
    TextKeyMap<int32_t> filled;
    TextKeyMap<int32_t> direct;
    std::vector<std::string> keys;  // the filler keeps views of the texts until it is flushed
    // All the texts are made before the filler exists, because a growing vector moves its strings
    // and would leave the filler's views dangling.
    for (int i = 0; i < 3000; ++i) keys.push_back(RandomKey(random, 500));
    {
        // The block ends the filler's life before the maps are compared, and no other call here
        // stores what is still waiting in its batch.
        TextKeyMapFiller<int32_t> filler(filled);
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto value = static_cast<int32_t>(i);
            const std::string_view key = keys[i];
            // Splitting at a third tests keys passed in two parts: 27 characters become 9 and 18,
            // and an empty key becomes two empty parts.
            const size_t split = key.size() / 3;
            switch (i % 4) {
                case 0:
                    filler.InsertOrAssign(key, value);
                    break;
                case 1:
                    filler.InsertOrAssign(key.substr(0, split), key.substr(split), value);
                    break;
                case 2:
                    filler.TryEmplace(key, value);
                    break;
                default:
                    filler.TryEmplace(key.substr(0, split), key.substr(split), value);
                    break;
            }
            // Remainders 0 and 1 replace an existing value, 2 and 3 keep it, so the direct calls
            // must follow the same split for repeated keys to end up equal.
            if (i % 4 < 2) {
                direct.insert_or_assign(key, value);
            } else {
                direct.try_emplace(key, value);
            }
        }
    }
    EXPECT_TRUE(filled == direct);
    // The sizes must match before the loop below, which tests only one of its two iterators for
    // the end.
    ASSERT_EQ(filled.size(), direct.size());
    // Repeated keys are dropped from the batch without changing the order of the others.
    for (auto a = filled.begin(), b = direct.begin(); a != filled.end(); ++a, ++b) {
        ASSERT_EQ(a->first, b->first);
    }
    // The hash must depend on the characters alone, not on whether they come from a literal or a
    // string.
    EXPECT_EQ(HashText("-600,-25,-100:-550,-25,-100"), HashText(std::string("-600,-25,-100:-550,-25,-100")));
}

std::vector<Vec3> RandomPath(std::mt19937& random) {
    // A length of 0 to 29 includes the empty path, which has to be stored and read back like the
    // others.
    std::vector<Vec3> path(random() % 30);
    for (Vec3& position : path) {
        // The draw becomes signed before the subtraction, as an unsigned one would wrap below
        // zero. Draws of 0 and 22 give x from -60 to 50 and z from -10 to 100.
        position = {static_cast<float>(static_cast<int32_t>(random() % 23) * 5 - 60), -2.5f,
                    static_cast<float>(static_cast<int32_t>(random() % 23) * 5 - 10)};
    }
    return path;
}

TEST(PathMap, PathsReadBackAsStoredAndCopiesStandAlone) {
    std::mt19937 random(13);
    PathMap paths;
    std::unordered_map<std::string, std::vector<Vec3>> reference;
    for (int i = 0; i < 5000; ++i) {
        const std::string key = std::to_string(random() % 300) + ":" + std::to_string(random() % 300);
        std::vector<Vec3> path = RandomPath(random);
        // The z value is the next float above 105, so storage that rounded positions or snapped
        // them to the grid would not return it unchanged.
        if (i % 97 == 0) path.push_back({-58.25f, -2.0f, std::nextafter(105.0f, 200.0f)});  // anywhere
        if (i % 2 == 0) {
            paths[key] = path;
        } else {
            paths.insert_or_assign(key, path);
        }
        reference[key] = path;
    }
    const auto expectSame = [&](const PathMap& map, const char* where) {
        ASSERT_EQ(map.size(), reference.size()) << where;
        for (const auto& [key, path] : map) {
            ASSERT_TRUE(reference.count(std::string(key))) << where << ": " << key;
            EXPECT_EQ(path, reference.at(std::string(key))) << where << ": " << key;
        }
        for (const auto& [key, path] : reference) {
            ASSERT_TRUE(map.contains(key)) << where << ": " << key;
            const PathView stored = map.at(key);
            EXPECT_EQ(std::vector<Vec3>(stored), path) << where;
            EXPECT_EQ(std::vector<Vec3>(stored.rbegin(), stored.rend()), std::vector<Vec3>(path.rbegin(), path.rend()));
            // An empty path has no last position, so back is called only on the others.
            if (!path.empty()) {
                EXPECT_EQ(stored.back(), path.back()) << where;
            }
        }
    };
    expectSame(paths, "filled map");
    PathMap copy = paths;
    EXPECT_TRUE(copy == paths);
    PathMap moved = std::move(paths);
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from map must take a clear and new entries.
    paths.clear();
    EXPECT_TRUE(paths.empty());
    // The new entry goes in before the copy and the moved map are checked, so any storage they
    // still shared with this map would show up there.
    paths["0:1"] = {Vec3{1.0f, 2.0f, 3.0f}};
    expectSame(copy, "copy");
    expectSame(moved, "moved map");
    EXPECT_THROW((void)copy.at("no such key"), std::out_of_range);
}

TEST(PathMap, PositionsAreNumberedByTheirBits) {
    PathMap paths;
    const PathMap::PositionNumber zero = paths.NumberOf({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(paths.NumberOf({0.0f, 0.0f, 0.0f}), zero);
    EXPECT_NE(paths.NumberOf({-0.0f, 0.0f, 0.0f}), zero) << "the same text, other bits";
    paths["0:1"] = {Vec3{-0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 0.0f}};
    // The sign bit is tested because -0.0 == 0.0 is true, and a plain comparison could not tell
    // the two positions apart.
    EXPECT_TRUE(std::signbit(paths.at("0:1").front().x));
    EXPECT_FALSE(std::signbit(paths.at("0:1").back().x));
    // Storing the path adds no number, because both of its positions were already numbered by the
    // calls above.
    EXPECT_EQ(paths.PositionCount(), 2u);

    // A map numbers at most MAX_POSITIONS distinct positions.
    PathMap full;
    // Numbers are given in order from 0, so the position with x = 7 gets number 7. A full map
    // refuses a new position but still finds the number of a known one.
    for (size_t i = 0; i < PathMap::MAX_POSITIONS; ++i) full.NumberOf({static_cast<float>(i), 0.0f, 0.0f});
    EXPECT_THROW(full.NumberOf({-1.0f, 0.0f, 0.0f}), std::length_error);
    EXPECT_EQ(full.NumberOf({7.0f, 0.0f, 0.0f}), 7u);
}

TEST(PathMapFiller, BatchedPathsEqualDirectlyStoredOnes) {
    std::mt19937 random(17);
    PathMap filled;
    PathMap direct;
    std::vector<std::string> firsts;
    std::vector<std::string> seconds;
    for (int i = 0; i < 2000; ++i) {
        firsts.push_back(std::to_string(random() % 100) + ":");
        seconds.push_back(std::to_string(random() % 100));
    }
    {
        PathMapFiller filler(filled);
        for (size_t i = 0; i < firsts.size(); ++i) {
            const std::vector<Vec3> path = RandomPath(random);
            // The filler hands back room for as many numbers as the path has positions, and the
            // caller must write them all. The room has to stay in place while NumberOf is called
            // between the writes, and each path is finished here before the next is requested.
            PathMap::PositionNumber* const numbers = filler.InsertOrAssign(firsts[i], seconds[i], path.size());
            for (size_t step = 0; step < path.size(); ++step) numbers[step] = filler.NumberOf(path[step]);
            direct.insert_or_assign(firsts[i] + seconds[i], path);
        }
    }
    EXPECT_TRUE(filled == direct);
}

}  // namespace
}  // namespace cornered::testing
