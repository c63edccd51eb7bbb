/*
 * Counts lines up to the first empty entry, never past entry 1000.
 */
#include "files/line_buffer.h"

namespace qzt {

int LineBuffer::count() const {
    int n = 0;
    while (n < kLineBufferSize && !lines[static_cast<size_t>(n)].empty()) ++n;
    return n;
}

}  // namespace qzt
