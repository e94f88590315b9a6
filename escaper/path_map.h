// The path map: shortest paths between free positions by "<index A>:<index B>" text, about
// a hundred thousand of them with some twenty positions each. Every path's positions are
// kept in a few large blocks owned by the map rather than in a list of their own, which
// spares a hundred thousand allocations when the map is built or read and as many frees
// when it goes. A stored path is read through a PathView; its positions never change
// and never move while the map lives, even as paths are added.
#pragma once

#include <cstddef>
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
    using value_type = Vec3;
    using iterator = const Vec3*;
    using const_iterator = const Vec3*;
    using const_reverse_iterator = std::reverse_iterator<const Vec3*>;

    PathView() = default;
    PathView(const Vec3* first, size_t count) : positions(first), length(count) {}
    explicit PathView(const std::vector<Vec3>& list) : positions(list.data()), length(list.size()) {}

    const Vec3* begin() const { return positions; }
    const Vec3* end() const { return positions + length; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const Vec3* data() const { return positions; }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    const Vec3& operator[](size_t index) const { return positions[index]; }
    const Vec3& front() const { return positions[0]; }
    const Vec3& back() const { return positions[length - 1]; }

    operator std::vector<Vec3>() const { return std::vector<Vec3>(begin(), end()); }

    friend bool operator==(const PathView& a, const PathView& b);
    friend bool operator==(const PathView& a, const std::vector<Vec3>& b) { return a == PathView(b); }

private:
    const Vec3* positions = nullptr;
    size_t length = 0;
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

    // What `map[key] = positions` assigns through: stores a copy of the positions.
    class Slot {
    public:
        Slot& operator=(const std::vector<Vec3>& positions) {
            map.insert_or_assign(key, PathView(positions));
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
    PathMap(PathMap&& other) noexcept = default;
    PathMap& operator=(const PathMap& other);
    PathMap& operator=(PathMap&& other) noexcept = default;
    ~PathMap() = default;

    const_iterator begin() const noexcept { return table.begin(); }
    const_iterator end() const noexcept { return table.end(); }
    size_t size() const noexcept { return table.size(); }
    bool empty() const noexcept { return table.empty(); }
    // The bytes of the map's arrays and position blocks.
    size_t TableBytes() const noexcept { return table.TableBytes() + pool.Bytes(); }

    // Room for `count` paths without growing the table.
    void reserve(size_t count) { table.reserve(count); }
    // Removes every path and frees their positions.
    void clear() noexcept;

    const_iterator find(std::string_view key) const noexcept { return table.find(key); }
    size_t count(std::string_view key) const noexcept { return table.count(key); }
    bool contains(std::string_view key) const noexcept { return table.contains(key); }
    // Throws std::out_of_range without a path under the key.
    PathView at(std::string_view key) const { return table.at(key); }

    Slot operator[](std::string_view key) { return Slot(*this, key); }
    // Stores a copy of the positions under the key, replacing the path there.
    void insert_or_assign(std::string_view key, PathView positions);

    friend bool operator==(const PathMap& a, const PathMap& b) { return a.table == b.table; }

private:
    friend class PathMapFiller;

    // Blocks of positions that never move; a path lies inside one block.
    class PositionPool {
    public:
        PositionPool() = default;
        PositionPool(const PositionPool&) = delete;
        PositionPool& operator=(const PositionPool&) = delete;
        PositionPool(PositionPool&& other) noexcept { Swap(other); }
        PositionPool& operator=(PositionPool&& other) noexcept {
            PositionPool taken(std::move(other));
            Swap(taken);
            return *this;
        }
        ~PositionPool() = default;

        // Room for `count` positions in the pool, for the caller to fill; an empty path takes
        // no room.
        Vec3* Allocate(size_t count);
        // A copy of the positions in the pool.
        PathView Store(PathView positions);
        size_t Bytes() const noexcept { return blockPositions * sizeof(Vec3); }

    private:
        static constexpr size_t BLOCK_POSITIONS = size_t{1} << 16;
        struct FreeBlock {
            void operator()(Vec3* block) const noexcept { ::operator delete(static_cast<void*>(block)); }
        };

        void Swap(PositionPool& other) noexcept {
            std::swap(blocks, other.blocks);
            std::swap(next, other.next);
            std::swap(left, other.left);
            std::swap(blockPositions, other.blockPositions);
        }

        std::vector<std::unique_ptr<Vec3, FreeBlock>> blocks;
        Vec3* next = nullptr;  // the free room of the last block
        size_t left = 0;
        size_t blockPositions = 0;
    };

    TextKeyMap<PathView> table;
    PositionPool pool;
};

// Stores paths into a map in batches, as TextKeyMapFiller does; the positions are copied at
// once, the entries when the batch is stored.
class PathMapFiller {
public:
    explicit PathMapFiller(PathMap& target) : map(target), entries(target.table) {}

    void InsertOrAssign(std::string_view key, PathView positions) {
        entries.InsertOrAssign(key, map.pool.Store(positions));
    }
    // Stores a path of `count` positions under the key, replacing the path there, and answers
    // where to write its positions (before the map is read).
    Vec3* InsertOrAssign(std::string_view key, size_t count) {
        Vec3* const positions = map.pool.Allocate(count);
        entries.InsertOrAssign(key, PathView(positions, count));
        return positions;
    }
    void Flush() { entries.Flush(); }

private:
    PathMap& map;
    TextKeyMapFiller<PathView> entries;
};

}  // namespace cornered
