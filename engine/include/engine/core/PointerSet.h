// A set of object addresses, for asking "is this pointer still one of ours?" many times a frame without
// touching the object itself (it may be gone). Open addressing in one array: a lookup is a multiply and,
// usually, one memory read, where a node-based hash set pays a division and a pointer chase per bucket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PointerSet {
  public:
    bool contains(const void* p) const {
        if (!p || slots_.empty()) return false;
        for (size_t i = home(p);; i = (i + 1) & mask_) {
            const uintptr_t s = slots_[i];
            if (s == reinterpret_cast<uintptr_t>(p)) return true;
            if (s == kEmpty) return false;
        }
    }
    // False when `p` was already in the set (or is null).
    bool insert(const void* p) {
        if (!p) return false;
        if ((used_ + 1) * 2 > slots_.size()) grow();
        size_t tomb = SIZE_MAX;
        for (size_t i = home(p);; i = (i + 1) & mask_) {
            const uintptr_t s = slots_[i];
            if (s == reinterpret_cast<uintptr_t>(p)) return false;
            if (s == kTomb && tomb == SIZE_MAX) tomb = i;
            if (s == kEmpty) {
                if (tomb != SIZE_MAX) {
                    i = tomb;
                } else {
                    ++used_;
                }
                slots_[i] = reinterpret_cast<uintptr_t>(p);
                ++size_;
                return true;
            }
        }
    }
    // False when `p` was not in the set.
    bool erase(const void* p) {
        if (!p || slots_.empty()) return false;
        for (size_t i = home(p);; i = (i + 1) & mask_) {
            const uintptr_t s = slots_[i];
            if (s == reinterpret_cast<uintptr_t>(p)) {
                slots_[i] = kTomb;  // keeps the probe chains of later entries intact
                --size_;
                return true;
            }
            if (s == kEmpty) return false;
        }
    }
    size_t size() const { return size_; }
    void clear() {
        slots_.clear();
        mask_ = 0;
        size_ = used_ = 0;
    }

  private:
    // Addresses are at least 2-aligned, so 0 and 1 are never real entries.
    static constexpr uintptr_t kEmpty = 0;
    static constexpr uintptr_t kTomb = 1;

    size_t home(const void* p) const {
        // Fibonacci hashing: the high bits of the product mix every bit of the address.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & mask_;
    }
    void grow() {
        std::vector<uintptr_t> old;
        old.swap(slots_);
        // Twice the live entries (tombstones are dropped), at least 16 slots, a power of two.
        size_t n = 16;
        while (n < (size_ + 1) * 4) n *= 2;
        slots_.assign(n, kEmpty);
        mask_ = n - 1;
        size_ = used_ = 0;
        for (uintptr_t s : old)
            if (s != kEmpty && s != kTomb) insert(reinterpret_cast<const void*>(s));
    }

    std::vector<uintptr_t> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;  // entries
    size_t used_ = 0;  // entries and tombstones
};

}  // namespace engine
