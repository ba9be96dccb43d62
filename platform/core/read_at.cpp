/*
 * Reads by repeated pread calls, each starting where the last stopped, so a short read only moves
 * the offset on and an interruption retries the same stretch.
 */
#include "core/read_at.h"

#include <unistd.h>

#include <cerrno>

namespace mx {

std::size_t ReadAt(int fd, void* data, std::size_t size, off_t offset, int* error) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    int failure = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = errno;
        // A count of zero is the end of the file and a negative one an error: either ends the loop
        // with what was read so far.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (error != nullptr)
        *error = failure;
    return done;
}

}  // namespace mx
