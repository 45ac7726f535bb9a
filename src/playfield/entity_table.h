#pragma once
// A fixed-capacity table of records in use from index 0 to count - 1. Every
// playfield table and the menu use it.

#include <cstring>
#include <type_traits>

template <typename T, int N>
struct EntityTable {
    static_assert(std::is_trivially_copyable_v<T>, "records are plain field lists");
    static constexpr int capacity = N;
    T items[N];
    int count;

    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }
    bool full() const { return count >= N; }

    // Appends a zeroed record and returns it, or nullptr when the table is full
    // (the table is then left as it was).
    T* add() {
        if (count >= N) return nullptr;
        std::memset(static_cast<void*>(&items[count]), 0, sizeof(T));
        return &items[count++];
    }
    // Removes record i, moving the later ones down one place in order.
    void removeAt(int i) { removeRange(i, 1); }
    // Removes records i .. i + n - 1 the same way.
    void removeRange(int i, int n) {
        if (i < 0 || n <= 0 || i + n > count) return;
        std::memmove(static_cast<void*>(&items[i]), &items[i + n], sizeof(T) * (count - i - n));
        count -= n;
        std::memset(static_cast<void*>(&items[count]), 0, sizeof(T) * n);
    }
    // Zeroes every record in use and empties the table.
    void clear() {
        std::memset(static_cast<void*>(items), 0, sizeof(T) * count);
        count = 0;
    }
};
