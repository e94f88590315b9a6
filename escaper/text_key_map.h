// A hash map keyed by text, made for the escaper's big maps (hundreds of thousands of short
// keys such as "-600,-25,-100:-550,-25,-100"). It offers the part of std::unordered_map the
// game uses, so code written against that reads the same, but:
// - a key is a TextKey, which keeps texts of up to 27 bytes (all the game's keys) inside
//   itself: no key allocates;
// - the entries lie in one array in insertion order, found through an open-addressing table
//   of entry numbers with linear probing, so an entry costs no allocation of its own and a
//   walk over the map reads memory front to back;
// - entries are never removed one by one, only all at once (clear()).
// Unlike std::unordered_map, adding an entry may move the others: an insertion invalidates
// every iterator, pointer and reference into the map.
//
// A big map's slot table does not fit in the processor's caches, so a lookup mostly waits
// for memory. Code that fills a map in bulk therefore goes through a TextKeyMapFiller, which
// fetches the slots of a whole batch of entries before it stores them, so that the waits
// overlap.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace cornered {

// An immutable text that behaves like a std::string for reading. Texts of up to
// INLINE_CAPACITY bytes, which every key of the game's maps is ("-600,-25,-100:-550,-25,1000"
// is the longest), are kept inside; longer ones are shared between copies on the heap, so
// copies never allocate or throw.
class TextKey {
public:
    static constexpr size_t INLINE_CAPACITY = 27;

    TextKey() noexcept = default;
    explicit TextKey(std::string_view text) : TextKey(text, std::string_view()) {}
    // The text `first` followed by `second`.
    TextKey(std::string_view first, std::string_view second) {
        const size_t size = first.size() + second.size();
        if (size <= INLINE_CAPACITY) {
            CopyShort(0, first);
            CopyShort(first.size(), second);
            bytes[TAG] = static_cast<char>(size);
        } else {
            SetLong(LongText::Make(first, second));
        }
    }
    TextKey(const TextKey& other) noexcept {
        std::memcpy(bytes, other.bytes, sizeof(bytes));
        if (other.IsLong()) other.Long()->references.fetch_add(1, std::memory_order_relaxed);
    }
    TextKey& operator=(const TextKey& other) noexcept {
        if (this != &other) {
            TextKey copy(other);
            std::swap(bytes, copy.bytes);
        }
        return *this;
    }
    ~TextKey() {
        if (IsLong()) LongText::Release(Long());
    }

    std::string_view View() const noexcept {
        if (IsLong()) return Long()->View();
        return {bytes, static_cast<size_t>(static_cast<unsigned char>(bytes[TAG]))};
    }
    operator std::string_view() const noexcept { return View(); }
    operator std::string() const { return std::string(View()); }

    size_t size() const noexcept { return View().size(); }
    bool empty() const noexcept { return View().empty(); }
    const char* data() const noexcept { return View().data(); }
    size_t find(char c, size_t from = 0) const noexcept { return View().find(c, from); }
    size_t find(std::string_view text, size_t from = 0) const noexcept { return View().find(text, from); }
    std::string substr(size_t from = 0, size_t count = std::string::npos) const {
        return std::string(View().substr(from, count));
    }

    friend bool operator==(const TextKey& a, const TextKey& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const TextKey& a, std::string_view b) noexcept { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const TextKey& key) { return out << key.View(); }

private:
    static constexpr size_t TAG = INLINE_CAPACITY;  // inline: the text's length; LONG_TAG otherwise
    static constexpr char LONG_TAG = static_cast<char>(0xFF);

    // The shared text of a long key: a reference count and the length, the bytes after them.
    struct LongText {
        std::atomic<size_t> references{1};
        size_t size = 0;

        static LongText* Make(std::string_view first, std::string_view second) {
            void* memory = ::operator new(sizeof(LongText) + first.size() + second.size());
            auto* made = new (memory) LongText;
            made->size = first.size() + second.size();
            char* const text = reinterpret_cast<char*>(made + 1);
            if (!first.empty()) std::memcpy(text, first.data(), first.size());
            if (!second.empty()) std::memcpy(text + first.size(), second.data(), second.size());
            return made;
        }
        static void Release(LongText* text) noexcept {
            if (text->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
            text->~LongText();
            ::operator delete(text);
        }
        std::string_view View() const noexcept { return {reinterpret_cast<const char*>(this + 1), size}; }
    };

    // The text at `at`, in two fixed-size copies that may overlap, which are much cheaper
    // than one copy of any size.
    void CopyShort(size_t at, std::string_view text) noexcept {
        char* const out = bytes + at;
        const char* const in = text.data();
        const size_t size = text.size();
        if (size >= 16) {
            std::memcpy(out, in, 16);
            std::memcpy(out + size - 16, in + size - 16, 16);
        } else if (size >= 8) {
            std::memcpy(out, in, 8);
            std::memcpy(out + size - 8, in + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(out, in, 4);
            std::memcpy(out + size - 4, in + size - 4, 4);
        } else if (size > 0) {
            out[0] = in[0];
            out[size / 2] = in[size / 2];
            out[size - 1] = in[size - 1];
        }
    }
    bool IsLong() const noexcept { return bytes[TAG] == LONG_TAG; }
    LongText* Long() const noexcept {
        LongText* text = nullptr;
        std::memcpy(&text, bytes, sizeof(text));  // NOLINT(bugprone-sizeof-expression): the pointer is what is stored
        return text;
    }
    void SetLong(LongText* text) noexcept {
        std::memcpy(bytes, &text, sizeof(text));  // NOLINT(bugprone-sizeof-expression): the pointer is what is stored
        bytes[TAG] = LONG_TAG;
    }

    char bytes[INLINE_CAPACITY + 1] = {};
};

// A 64-bit hash of a text, eight bytes at a time (the last eight overlapping the word before
// them), with a final mix so that keys differing in one digit spread over the whole table.
// Texts of 17 to 32 bytes, which the game's keys are, take four words without a loop.
inline uint64_t HashText(std::string_view text) noexcept {
    constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
    constexpr uint64_t FINAL_MULTIPLIER = 0xBF58476D1CE4E5B9ull;
    const auto mix = [](uint64_t hash, uint64_t word) {
        hash = (hash ^ word) * MULTIPLIER;
        return hash ^ (hash >> 32);
    };
    const char* const data = text.data();
    const size_t size = text.size();
    const auto wordAt = [data](size_t at) {
        uint64_t word = 0;
        std::memcpy(&word, data + at, 8);
        return word;
    };
    uint64_t hash = (size + 1) * MULTIPLIER;
    if (size > 16 && size <= 32) {
        hash = mix(mix(mix(mix(hash, wordAt(0)), wordAt(8)), wordAt(size - 16)), wordAt(size - 8));
    } else if (size >= 8) {
        for (size_t at = 0; at + 8 < size; at += 8) hash = mix(hash, wordAt(at));
        hash = mix(hash, wordAt(size - 8));
    } else if (size >= 4) {
        uint32_t low = 0;
        uint32_t high = 0;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + size - 4, 4);
        hash = mix(hash, low | (static_cast<uint64_t>(high) << 32));
    } else if (size > 0) {
        const auto byte = [&](size_t at) { return static_cast<uint64_t>(static_cast<unsigned char>(data[at])); };
        hash = mix(hash, byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16));
    }
    hash ^= hash >> 29;
    hash *= FINAL_MULTIPLIER;
    hash ^= hash >> 32;
    return hash;
}

template <typename Value>
class TextKeyMap {
public:
    using key_type = TextKey;
    using mapped_type = Value;
    using value_type = std::pair<const TextKey, Value>;
    using size_type = size_t;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    TextKeyMap() = default;
    TextKeyMap(const TextKeyMap&) = default;
    TextKeyMap(TextKeyMap&&) noexcept = default;
    TextKeyMap& operator=(const TextKeyMap& other) {
        // Entries have const keys and are never assigned: copy, then take over the copy.
        if (this != &other) {
            TextKeyMap copy(other);
            swap(copy);
        }
        return *this;
    }
    TextKeyMap& operator=(TextKeyMap&&) noexcept = default;
    ~TextKeyMap() = default;

    iterator begin() noexcept { return entries.data(); }
    iterator end() noexcept { return entries.data() + entries.size(); }
    const_iterator begin() const noexcept { return entries.data(); }
    const_iterator end() const noexcept { return entries.data() + entries.size(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    size_t size() const noexcept { return entries.size(); }
    bool empty() const noexcept { return entries.empty(); }
    // The bytes of the map's own arrays, without what values and long keys hold elsewhere.
    size_t TableBytes() const noexcept {
        return entries.capacity() * sizeof(value_type) + slots.capacity() * sizeof(Slot);
    }

    // Room for `count` entries without growing.
    void reserve(size_t count) {
        entries.reserve(count);
        if (!FitsSlots(count, slots.size())) Rehash(SlotCountFor(count), entries.size());
    }

    // Removes every entry; the room stays.
    void clear() noexcept {
        entries.clear();
        std::fill(slots.begin(), slots.end(), EMPTY);
    }

    iterator find(std::string_view key) noexcept {
        const size_t found = Find(key, HashText(key)).entry;
        return found == NOT_FOUND ? end() : begin() + found;
    }
    const_iterator find(std::string_view key) const noexcept {
        const size_t found = Find(key, HashText(key)).entry;
        return found == NOT_FOUND ? end() : begin() + found;
    }
    size_t count(std::string_view key) const noexcept { return find(key) != end() ? 1 : 0; }
    bool contains(std::string_view key) const noexcept { return find(key) != end(); }

    Value& at(std::string_view key) {
        const iterator found = find(key);
        if (found == end()) throw std::out_of_range("TextKeyMap::at: no entry " + std::string(key));
        return found->second;
    }
    const Value& at(std::string_view key) const {
        const const_iterator found = find(key);
        if (found == end()) throw std::out_of_range("TextKeyMap::at: no entry " + std::string(key));
        return found->second;
    }

    Value& operator[](std::string_view key) { return try_emplace(key).first->second; }

    // Adds the entry unless the key is there; the value is only built when it is added.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(std::string_view key, Args&&... args) {
        const uint64_t hash = HashText(key);
        const Lookup lookup = Find(key, hash);
        if (lookup.entry != NOT_FOUND) return {begin() + lookup.entry, false};
        return {Add(lookup.slot, hash, key, std::forward<Args>(args)...), true};
    }
    // As try_emplace: the map's entries are made from a key and the arguments of the value.
    template <typename... Args>
    std::pair<iterator, bool> emplace(std::string_view key, Args&&... args) {
        return try_emplace(key, std::forward<Args>(args)...);
    }

    // Adds the entry, or replaces the value of the key that is there.
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(std::string_view key, V&& value) {
        const uint64_t hash = HashText(key);
        const Lookup lookup = Find(key, hash);
        if (lookup.entry != NOT_FOUND) {
            entries[lookup.entry].second = std::forward<V>(value);
            return {begin() + lookup.entry, false};
        }
        return {Add(lookup.slot, hash, key, std::forward<V>(value)), true};
    }

    void swap(TextKeyMap& other) noexcept {
        entries.swap(other.entries);
        slots.swap(other.slots);
    }

    // The same keys with equal values, in any order.
    friend bool operator==(const TextKeyMap& a, const TextKeyMap& b) {
        if (a.size() != b.size()) return false;
        for (const value_type& entry : a) {
            const const_iterator other = b.find(entry.first);
            if (other == b.end() || !(other->second == entry.second)) return false;
        }
        return true;
    }

private:
    template <typename>
    friend class TextKeyMapFiller;

    // A slot holds the entry number plus one (0: empty) in its low ENTRY_BITS and the top
    // byte of the key's hash above them, which settles nearly every mismatch without reading
    // the key. Four bytes a slot keep the table of a big map small enough for the caches.
    using Slot = uint32_t;
    static constexpr unsigned ENTRY_BITS = 24;
    static constexpr Slot ENTRY_MASK = (Slot{1} << ENTRY_BITS) - 1;
    static constexpr size_t MAX_ENTRIES = ENTRY_MASK - 1;
    static constexpr Slot EMPTY = 0;
    static constexpr size_t NOT_FOUND = SIZE_MAX;
    static constexpr size_t MIN_SLOTS = 16;

    struct Lookup {
        size_t entry = NOT_FOUND;
        size_t slot = 0;  // where the key goes when it is missing
    };

    static Slot Tag(uint64_t hash) noexcept { return static_cast<Slot>(hash >> 56) << ENTRY_BITS; }
    static Slot SlotOf(uint64_t hash, size_t entry) noexcept { return Tag(hash) | static_cast<Slot>(entry + 1); }

    // At most three quarters of the slots in use.
    static bool FitsSlots(size_t count, size_t slotCount) { return count <= slotCount - slotCount / 4; }
    static size_t SlotCountFor(size_t count) {
        size_t slotCount = MIN_SLOTS;
        while (!FitsSlots(count, slotCount)) slotCount *= 2;
        return slotCount;
    }

    Lookup Find(std::string_view key, uint64_t hash) const noexcept {
        if (slots.empty()) return {};
        return FindIn(slots.data(), slots.size() - 1, entries.data(), key, hash);
    }
    // Find on the table `table` of mask + 1 slots numbering `numbered`; the arrays are passed
    // in so that the loop keeps them in registers.
    static Lookup FindIn(const Slot* table, size_t mask, const value_type* numbered, std::string_view key,
                         uint64_t hash) noexcept {
        const Slot tag = Tag(hash);
        for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
            const Slot held = table[slot];
            if (held == EMPTY) return {NOT_FOUND, slot};
            if ((held & ~ENTRY_MASK) != tag) continue;
            const size_t entry = static_cast<size_t>(held & ENTRY_MASK) - 1;
            if (numbered[entry].first.View() == key) return {entry, slot};
        }
    }

    template <typename... Args>
    iterator Add(size_t slot, uint64_t hash, std::string_view key, Args&&... args) {
        const size_t count = entries.size();
        CheckCount(count + 1);
        if (!FitsSlots(count + 1, slots.size())) {
            Rehash(SlotCountFor(count + 1), count);
            slot = FreeSlot(hash);
        }
        value_type& added = entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                                 std::forward_as_tuple(std::forward<Args>(args)...));
        slots[slot] = SlotOf(hash, count);
        return &added;
    }

    // Slots number entries in ENTRY_BITS; the game's biggest map has a few hundred thousand.
    static void CheckCount(size_t count) {
        if (count > MAX_ENTRIES) throw std::length_error("TextKeyMap: too many entries");
    }
    // An entry at the end that is not in the slot table yet (see TextKeyMapFiller, which
    // checks the count).
    void AddUnplaced(std::string_view first, std::string_view second, Value&& value) {
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(first, second),
                             std::forward_as_tuple(std::move(value)));
    }
    // Slots enough for `count` entries, the first `placed` of the entries in them.
    void MakeRoomInSlots(size_t count, size_t placed) {
        if (!FitsSlots(count, slots.size())) Rehash(SlotCountFor(count), placed);
    }

    size_t FreeSlot(uint64_t hash) const noexcept {
        const size_t mask = slots.size() - 1;
        size_t slot = static_cast<size_t>(hash) & mask;
        while (slots[slot] != EMPTY) slot = (slot + 1) & mask;
        return slot;
    }

    // A table of slotCount slots holding the first `placed` entries.
    void Rehash(size_t slotCount, size_t placed) {
        slots.assign(slotCount, EMPTY);
        for (size_t entry = 0; entry < placed; ++entry) {
            const uint64_t hash = HashText(entries[entry].first.View());
            slots[FreeSlot(hash)] = SlotOf(hash, entry);
        }
    }

    std::vector<value_type> entries;
    std::vector<Slot> slots;
};

// Stores entries into a map in batches. Each entry is made at once in its final place at the
// end of the map's entries; once BATCH entries are waiting, or at Flush(), their keys are
// hashed and their slots fetched, then they are entered into the slot table, and an entry
// whose key was already there is merged into the first one and dropped. The result is what
// the map's own calls in the same order give. The map must not be read or changed by other
// means until the filler is flushed (its destruction flushes it too).
template <typename Value>
class TextKeyMapFiller {
public:
    static constexpr size_t BATCH = 256;

    explicit TextKeyMapFiller(TextKeyMap<Value>& target) : map(target) {}
    TextKeyMapFiller(const TextKeyMapFiller&) = delete;
    TextKeyMapFiller& operator=(const TextKeyMapFiller&) = delete;
    ~TextKeyMapFiller() { Flush(); }

    // As insert_or_assign and try_emplace of the map, once stored. A key may be given in two
    // parts, which is cheaper than joining them first.
    void InsertOrAssign(std::string_view key, Value value) { Note(key, {}, std::move(value), true); }
    void InsertOrAssign(std::string_view first, std::string_view second, Value value) {
        Note(first, second, std::move(value), true);
    }
    void TryEmplace(std::string_view key, Value value) { Note(key, {}, std::move(value), false); }
    void TryEmplace(std::string_view first, std::string_view second, Value value) {
        Note(first, second, std::move(value), false);
    }

    // The keys are hashed only here, well after they were written, as reading a text right
    // after writing it in pieces stalls the processor; by the time the last slot of the batch
    // is asked for, the first have arrived.
    void Flush() {
        using Map = TextKeyMap<Value>;
        if (pendingCount == 0) return;
        auto& entries = map.entries;
        const size_t first = entries.size() - pendingCount;
        map.MakeRoomInSlots(entries.size(), first);
        typename Map::value_type* const numbered = entries.data();
        typename Map::Slot* const table = map.slots.data();
        const size_t mask = map.slots.size() - 1;
        for (size_t i = 0; i < pendingCount; ++i) {
            hashes[i] = HashText(numbered[first + i].first.View());
            __builtin_prefetch(&table[hashes[i] & mask]);
        }
        size_t kept = first;
        for (size_t i = 0; i < pendingCount; ++i) {
            auto& entry = numbered[first + i];
            const auto lookup = Map::FindIn(table, mask, numbered, entry.first.View(), hashes[i]);
            if (lookup.entry != Map::NOT_FOUND) {
                if (replacing[i]) numbered[lookup.entry].second = std::move(entry.second);
                continue;
            }
            if (kept != first + i) {
                // Entries have const keys and cannot be assigned: the place of a dropped
                // entry is made anew.
                std::destroy_at(&numbered[kept]);
                std::construct_at(&numbered[kept], std::move(entry));
            }
            table[lookup.slot] = Map::SlotOf(hashes[i], kept);
            ++kept;
        }
        while (entries.size() > kept) entries.pop_back();
        pendingCount = 0;
    }

private:
    static_assert(std::is_nothrow_move_constructible_v<Value>, "dropped entries are replaced by moving");

    void Note(std::string_view first, std::string_view second, Value&& value, bool replaces) {
        if (pendingCount == 0) TextKeyMap<Value>::CheckCount(map.entries.size() + BATCH);
        map.AddUnplaced(first, second, std::move(value));
        replacing[pendingCount++] = replaces;
        if (pendingCount == BATCH) Flush();
    }

    TextKeyMap<Value>& map;
    size_t pendingCount = 0;  // the last entries of the map, not in its slot table yet
    // Written for each entry before it is read.
    uint64_t hashes[BATCH];
    bool replacing[BATCH];
};

}  // namespace cornered
