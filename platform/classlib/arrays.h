// TArrayAsVector<T>: a growable array of T by value on a vector of storage,
// with an initial room and a growth step; entries are appended, found by
// equality (operator==) and flushed without giving back the storage.
#pragma once

#include <algorithm>
#include <memory>

template <class T>
class TArrayAsVector {
 public:
  // Room for upper - lower + 1 entries at first; delta entries more each
  // time it is full (0: it does not grow).
  explicit TArrayAsVector(int upper, int lower = 0, int delta = 0)
      : Room(std::max(0, upper - lower + 1)), Delta(std::max(0, delta)), Count(0),
        Data(std::make_unique<T[]>((size_t)std::max(1, Room))) {}
  TArrayAsVector(const TArrayAsVector&) = delete;
  TArrayAsVector& operator=(const TArrayAsVector&) = delete;

  // Appends a copy; false when the array is full and may not grow.
  bool Add(const T& item) {
    if (Count == Room) {
      if (!Delta) return false;
      Grow(Room + Delta);
    }
    Data[(size_t)Count++] = item;
    return true;
  }
  // The index of the first entry equal to item, or -1.
  int Find(const T& item) const {
    for (int i = 0; i < Count; ++i)
      if (Data[(size_t)i] == item) return i;
    return -1;
  }
  // Empties the array; its room stays.
  void Flush() { Count = 0; }

  int GetItemsInContainer() const { return Count; }
  bool IsEmpty() const { return Count == 0; }
  int ArraySize() const { return Room; }
  T& operator[](int index) { return Data[(size_t)index]; }
  const T& operator[](int index) const { return Data[(size_t)index]; }

 private:
  void Grow(int room) {
    auto more = std::make_unique<T[]>((size_t)room);
    std::copy(Data.get(), Data.get() + Count, more.get());
    Data = std::move(more);
    Room = room;
  }
  int Room;
  int Delta;
  int Count;
  std::unique_ptr<T[]> Data;
};
