#pragma once
// Arrays that carry their element count; every index is checked: past the end is fatal
// error 1, below the first is fatal error 4, and either ends the program.
#include <cstddef>
#include <vector>

#include "core/fatal_error.h"

namespace mx {

template <typename T>
class CheckedArray {
  public:
    CheckedArray() = default;
    explicit CheckedArray(int count) : items_(static_cast<std::size_t>(count < 0 ? 0 : count)) {}

    int Count() const { return static_cast<int>(items_.size()); }

    // 0-based, like the program's own index arithmetic (question n at n-1).
    T& operator[](int index) { return items_[Check(index)]; }
    const T& operator[](int index) const { return items_[Check(index)]; }

    void Release() {
        items_.clear();
        items_.shrink_to_fit();
    }

  private:
    std::size_t Check(int index) const {
        if (index < 0)
            RaiseFatal(kIndexBelowFirst);
        if (index >= Count())
            RaiseFatal(kIndexPastEnd);
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

}  // namespace mx
