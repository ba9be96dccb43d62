#pragma once
// Reading a stretch of an open file whole: pread goes on after interrupted and short reads,
// which a file on a slow or network disk gives, until the stretch is read or the file ends.
#include <sys/types.h>

#include <cstddef>

namespace mx {

// Reads up to `size` bytes at `offset` of `fd` into `data`; the count read, less than
// `size` only at the end of the file or on an error. `error` (when given) is then the
// errno of the error, or 0.
std::size_t ReadAt(int fd, void* data, std::size_t size, off_t offset, int* error = nullptr);

}  // namespace mx
