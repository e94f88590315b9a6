// The path map: shortest paths between free positions by "<index A>:<index B>" text, about
// a hundred thousand of them with some twenty positions each, nearly all of them the few
// hundred positions of one board. So the map numbers the distinct positions it holds and
// keeps each path as a run of those numbers in a few large blocks of its own: a position of
// a path costs two bytes instead of a twelve-byte Vec3, and a path no allocation of its
// own. That spares most of the memory (and the time spent getting it from the system) when
// the map is built or read, and a hundred thousand frees when it goes.
//
// A stored path is read through a PathView, which gives the positions as Vec3 references;
// they never change and never move while the map lives, even as paths are added. A map
// holds at most MAX_POSITIONS distinct positions (a board has at most 12 321).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "escaper/text_key_map.h"
#include "platform/vec3.h"

namespace cornered {

// The positions of one path, first to last, read-only. Compares equal to another view or a
// list with the same positions, and turns into a list (a copy) where one is wanted.
class PathView {
public:
    using PositionNumber = uint16_t;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Vec3;
        using difference_type = std::ptrdiff_t;
        using pointer = const Vec3*;
        using reference = const Vec3&;

        const_iterator() = default;
        const_iterator(const PositionNumber* at, const Vec3* positionTable) : number(at), table(positionTable) {}

        reference operator*() const { return table[*number]; }
        pointer operator->() const { return &table[*number]; }
        reference operator[](difference_type offset) const { return table[number[offset]]; }
        const_iterator& operator++() {
            ++number;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++number;
            return before;
        }
        const_iterator& operator--() {
            --number;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --number;
            return before;
        }
        const_iterator& operator+=(difference_type offset) {
            number += offset;
            return *this;
        }
        const_iterator& operator-=(difference_type offset) {
            number -= offset;
            return *this;
        }
        friend const_iterator operator+(const_iterator at, difference_type offset) { return at += offset; }
        friend const_iterator operator+(difference_type offset, const_iterator at) { return at += offset; }
        friend const_iterator operator-(const_iterator at, difference_type offset) { return at -= offset; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.number - b.number;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.number == b.number; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.number <=> b.number; }

    private:
        const PositionNumber* number = nullptr;
        const Vec3* table = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = Vec3;

    PathView() = default;
    PathView(const PositionNumber* numbers, size_t count, const Vec3* positionTable)
        : first(numbers), length(count), table(positionTable) {}

    const_iterator begin() const { return {first, table}; }
    const_iterator end() const { return {first + length, table}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    const Vec3& operator[](size_t index) const { return table[first[index]]; }
    const Vec3& front() const { return table[first[0]]; }
    const Vec3& back() const { return table[first[length - 1]]; }
    // The numbers of the positions in the map that holds the path.
    const PositionNumber* Numbers() const { return first; }

    operator std::vector<Vec3>() const { return std::vector<Vec3>(begin(), end()); }

    friend bool operator==(const PathView& a, const PathView& b);
    friend bool operator==(const PathView& a, const std::vector<Vec3>& b);

private:
    const PositionNumber* first = nullptr;
    size_t length = 0;
    const Vec3* table = nullptr;
};

class PathMapFiller;

class PathMap {
public:
    using key_type = TextKey;
    using mapped_type = PathView;
    using value_type = std::pair<const TextKey, PathView>;
    using size_type = size_t;
    using iterator = const value_type*;
    using const_iterator = const value_type*;
    using PositionNumber = PathView::PositionNumber;

    static constexpr size_t MAX_POSITIONS = size_t{1} << 16;

    // What `map[key] = positions` assigns through: stores a copy of the positions.
    class Slot {
    public:
        Slot& operator=(const std::vector<Vec3>& path) {
            map.insert_or_assign(key, path);
            return *this;
        }

    private:
        friend class PathMap;
        Slot(PathMap& owner, std::string_view text) : map(owner), key(text) {}

        PathMap& map;
        TextKey key;
    };

    PathMap() = default;
    PathMap(const PathMap& other);
    PathMap(PathMap&& other) noexcept;
    PathMap& operator=(const PathMap& other);
    PathMap& operator=(PathMap&& other) noexcept;
    ~PathMap() = default;

    const_iterator begin() const noexcept { return table.begin(); }
    const_iterator end() const noexcept { return table.end(); }
    size_t size() const noexcept { return table.size(); }
    bool empty() const noexcept { return table.empty(); }
    // The bytes of the map's arrays, position numbers and position table.
    size_t TableBytes() const noexcept;

    // Room for `count` paths without growing the table.
    void reserve(size_t count) { table.reserve(count); }
    // Removes every path and position.
    void clear() noexcept;

    const_iterator find(std::string_view key) const noexcept { return table.find(key); }
    size_t count(std::string_view key) const noexcept { return table.count(key); }
    bool contains(std::string_view key) const noexcept { return table.contains(key); }
    // Throws std::out_of_range without a path under the key.
    PathView at(std::string_view key) const { return table.at(key); }

    Slot operator[](std::string_view key) { return Slot(*this, key); }
    // Stores a copy of the positions under the key, replacing the path there.
    void insert_or_assign(std::string_view key, const std::vector<Vec3>& positions);
    void insert_or_assign(std::string_view key, const PathView& positions);

    // The number of a position in this map, adding it when it is new; the same for every
    // position with the same bits. Throws std::length_error past MAX_POSITIONS.
    PositionNumber NumberOf(const Vec3& position);
    // The position of a number, and how many positions the map numbers.
    const Vec3& Position(PositionNumber number) const { return positions.get()[number]; }
    size_t PositionCount() const noexcept { return positionCount; }

    friend bool operator==(const PathMap& a, const PathMap& b) { return a.table == b.table; }

private:
    friend class PathMapFiller;

    struct FreeMemory {
        void operator()(void* memory) const noexcept { ::operator delete(memory); }
    };
    template <typename T>
    using Memory = std::unique_ptr<T, FreeMemory>;

    // Room for `count` position numbers, for the caller to fill; none for an empty path.
    PositionNumber* AllocateNumbers(size_t count);
    Vec3* PositionTable();
    template <typename Iterator>
    PathView Store(Iterator first, size_t count);
    void Swap(PathMap& other) noexcept;

    static constexpr size_t BLOCK_NUMBERS = size_t{1} << 17;

    TextKeyMap<PathView> table;
    // Numbers of all paths in blocks that never move; a path lies inside one block.
    std::vector<Memory<PositionNumber>> blocks;
    PositionNumber* next = nullptr;  // the free room of the last block
    size_t left = 0;
    size_t blockNumbers = 0;
    // The numbered positions, in room for MAX_POSITIONS made on first use, so that it never
    // moves; and the number of each position by its bits.
    Memory<Vec3> positions;
    size_t positionCount = 0;
    TextKeyMap<PositionNumber> numberOfPosition;
};

// Stores paths into a map in batches, as TextKeyMapFiller does: the position numbers at
// once, the entries when the batch is stored.
class PathMapFiller {
public:
    explicit PathMapFiller(PathMap& target) : map(target), entries(target.table) {}

    // The map's number of a position; a caller numbering the same positions again and again
    // keeps the numbers it was given.
    PathMap::PositionNumber NumberOf(const Vec3& position) { return map.NumberOf(position); }
    // Stores a path of `count` positions under the key (given whole or in two parts),
    // replacing the path there, and answers where to write the positions' numbers (before
    // the map is read).
    PathMap::PositionNumber* InsertOrAssign(std::string_view key, size_t count) {
        return InsertOrAssign(key, std::string_view(), count);
    }
    PathMap::PositionNumber* InsertOrAssign(std::string_view first, std::string_view second, size_t count) {
        PathMap::PositionNumber* const numbers = map.AllocateNumbers(count);
        entries.InsertOrAssign(first, second, PathView(numbers, count, map.PositionTable()));
        return numbers;
    }
    void Flush() { entries.Flush(); }

private:
    PathMap& map;
    TextKeyMapFiller<PathView> entries;
};

}  // namespace cornered
