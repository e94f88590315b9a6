/*
 * Turns each inserted path into a run of position numbers and keeps a view of that run in the
 * table under its key. The views point straight into the number blocks and the position table, so
 * neither may be reallocated while paths are held. Moving, assigning and clearing therefore
 * exchange whole maps through Swap, while copying builds new runs and views. The numbers of a
 * replaced path keep their room until the map is cleared or destroyed.
 */
#include "escaper/path_map.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace cornered {

// Compares positions, not numbers, since two maps may number the same position differently.
bool operator==(const PathView& a, const PathView& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const PathView& a, const std::vector<Vec3>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The position table is copied in order, so every number keeps its meaning and the runs can be
// copied as raw bytes. The views must be made anew, or they would point into the other map's
// memory.
PathMap::PathMap(const PathMap& other) : numberOfPosition(other.numberOfPosition) {
    if (other.positionCount > 0) {
        std::uninitialized_copy_n(other.positions.get(), other.positionCount, PositionTable());
        positionCount = other.positionCount;
    }
    table.reserve(other.size());
    for (const auto& [key, path] : other) {
        PositionNumber* const numbers = AllocateNumbers(path.size());
        if (!path.empty()) std::memcpy(numbers, path.Numbers(), path.size() * sizeof(PositionNumber));
        table.insert_or_assign(key, PathView(numbers, path.size(), PositionTable()));
    }
}

PathMap::PathMap(PathMap&& other) noexcept { Swap(other); }

PathMap& PathMap::operator=(const PathMap& other) {
    if (this != &other) {
        // Copies first, so that a failed allocation leaves this map unchanged.
        PathMap copy(other);
        Swap(copy);
    }
    return *this;
}

PathMap& PathMap::operator=(PathMap&& other) noexcept {
    PathMap taken(std::move(other));
    Swap(taken);
    return *this;
}

void PathMap::Swap(PathMap& other) noexcept {
    table.swap(other.table);
    blocks.swap(other.blocks);
    std::swap(next, other.next);
    std::swap(left, other.left);
    std::swap(blockNumbers, other.blockNumbers);
    positions.swap(other.positions);
    std::swap(positionCount, other.positionCount);
    numberOfPosition.swap(other.numberOfPosition);
}

// Counts blocks in full, but of the position table only the part in use.
size_t PathMap::TableBytes() const noexcept {
    return table.TableBytes() + blockNumbers * sizeof(PositionNumber) + positionCount * sizeof(Vec3) +
           numberOfPosition.TableBytes();
}

void PathMap::clear() noexcept {
    PathMap empty;
    Swap(empty);
}

void PathMap::insert_or_assign(std::string_view key, const std::vector<Vec3>& path) {
    table.insert_or_assign(key, Store(path.begin(), path.size()));
}

// Positions are numbered again, because a view from another map carries that map's numbers.
void PathMap::insert_or_assign(std::string_view key, const PathView& path) {
    table.insert_or_assign(key, Store(path.begin(), path.size()));
}

template <typename Iterator>
PathView PathMap::Store(Iterator first, size_t count) {
    PositionNumber* const numbers = AllocateNumbers(count);
    for (size_t i = 0; i < count; ++i, ++first) numbers[i] = NumberOf(*first);
    return PathView(numbers, count, PositionTable());
}

// Looks positions up by their raw bytes, so 0.0 and -0.0 get different numbers.
PathMap::PositionNumber PathMap::NumberOf(const Vec3& position) {
    char bits[sizeof(Vec3)];
    std::memcpy(bits, &position, sizeof(Vec3));
    const std::string_view key(bits, sizeof(bits));
    const auto found = numberOfPosition.find(key);
    if (found != numberOfPosition.end()) return found->second;
    // The last number given is 65535, the largest that fits in two bytes.
    if (positionCount == MAX_POSITIONS) throw std::length_error("PathMap: more distinct positions than it can number");
    new (PositionTable() + positionCount) Vec3(position);
    const auto number = static_cast<PositionNumber>(positionCount++);
    numberOfPosition.try_emplace(key, number);
    return number;
}

Vec3* PathMap::PositionTable() {
    if (!positions) positions.reset(static_cast<Vec3*>(::operator new(MAX_POSITIONS * sizeof(Vec3))));
    return positions.get();
}

PathMap::PositionNumber* PathMap::AllocateNumbers(size_t count) {
    if (count == 0) return nullptr;
    // A path never straddles blocks: with 10 numbers left, a path of 20 opens a new block and the
    // 10 stay unused. A path longer than BLOCK_NUMBERS gets a block of exactly its own length.
    if (count > left) {
        const size_t room = std::max(BLOCK_NUMBERS, count);
        blocks.emplace_back(static_cast<PositionNumber*>(::operator new(room * sizeof(PositionNumber))));
        next = blocks.back().get();
        left = room;
        blockNumbers += room;
    }
    PositionNumber* const numbers = next;
    next += count;
    left -= count;
    return numbers;
}

}  // namespace cornered
