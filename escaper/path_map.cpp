#include "escaper/path_map.h"

#include <algorithm>
#include <memory>
#include <new>

namespace cornered {

bool operator==(const PathView& a, const PathView& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

PathMap::PathMap(const PathMap& other) {
    table.reserve(other.size());
    for (const auto& [key, path] : other) insert_or_assign(key, path);
}

PathMap& PathMap::operator=(const PathMap& other) {
    if (this != &other) {
        PathMap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void PathMap::clear() noexcept {
    table.clear();
    pool = PositionPool();
}

void PathMap::insert_or_assign(std::string_view key, PathView positions) {
    table.insert_or_assign(key, pool.Store(positions));
}

Vec3* PathMap::PositionPool::Allocate(size_t count) {
    if (count == 0) return nullptr;
    if (count > left) {
        const size_t room = std::max(BLOCK_POSITIONS, count);
        blocks.emplace_back(static_cast<Vec3*>(::operator new(room * sizeof(Vec3))));
        next = blocks.back().get();
        left = room;
        blockPositions += room;
    }
    Vec3* const room = next;
    std::uninitialized_default_construct_n(room, count);
    next += count;
    left -= count;
    return room;
}

PathView PathMap::PositionPool::Store(PathView positions) {
    Vec3* const stored = Allocate(positions.size());
    std::copy(positions.begin(), positions.end(), stored);
    return {stored, positions.size()};
}

}  // namespace cornered
