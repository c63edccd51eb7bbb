/*
 * Computes how many more channels a list takes, given the image's channel record count.
 */
#include "image/channel_list_limits.h"

#include "image/scanner_image.h"

namespace qzt {

int listRoom(std::size_t entries) {
    const auto capacity = static_cast<std::size_t>(kChannelRecords);
    return entries >= capacity ? 0 : static_cast<int>(capacity - entries);
}

}  // namespace qzt
