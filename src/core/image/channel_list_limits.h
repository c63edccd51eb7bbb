#pragma once
// The channel list's limits, for every way a channel joins it: the Channel
// List box, the table, a paste, an import and varnell-cli.
#include <cstddef>

namespace qzt {

// How many more channels a list of `entries` entries takes: none once it
// holds as many as the image has channel records, or more.
int listRoom(std::size_t entries);

}  // namespace qzt
