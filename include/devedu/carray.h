// CArray: the framework's ordered, growable array of values.
//
// Reading an index out of range yields a value-initialised element and
// writing one is ignored, as for CStringArray; SetAtGrow grows the array.
// Not synchronised.
#ifndef DEVEDU_CARRAY_H_
#define DEVEDU_CARRAY_H_

#include <cstddef>
#include <vector>

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }
  void SetSize(int size) { items_.resize(size > 0 ? static_cast<size_t>(size) : 0); }
  void RemoveAll() { items_.clear(); }

  TYPE GetAt(int index) const { return InRange(index) ? items_[Slot(index)] : TYPE(); }
  void SetAt(int index, ARG_TYPE value) {
    if (InRange(index)) items_[Slot(index)] = value;
  }
  void SetAtGrow(int index, ARG_TYPE value) {
    if (index < 0) return;
    if (index >= GetSize()) SetSize(index + 1);
    items_[Slot(index)] = value;
  }
  // Unchecked access, like the framework's (the index must be in range).
  TYPE& ElementAt(int index) { return items_[Slot(index)]; }
  const TYPE& operator[](int index) const { return items_[Slot(index)]; }
  TYPE& operator[](int index) { return items_[Slot(index)]; }
  TYPE* GetData() { return items_.data(); }
  const TYPE* GetData() const { return items_.data(); }

  int Add(ARG_TYPE value) {
    items_.push_back(value);
    return GetUpperBound();
  }
  void InsertAt(int index, ARG_TYPE value) {
    if (index < 0) return;
    if (index > GetSize()) SetSize(index);
    items_.insert(items_.begin() + index, value);
  }
  void RemoveAt(int index, int count = 1) {
    if (!InRange(index) || count <= 0) return;
    int last = index + count < GetSize() ? index + count : GetSize();
    items_.erase(items_.begin() + index, items_.begin() + last);
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  bool InRange(int index) const { return index >= 0 && index < GetSize(); }
  static size_t Slot(int index) { return static_cast<size_t>(index); }

  std::vector<TYPE> items_;
};

#endif  // DEVEDU_CARRAY_H_
