#pragma once
// The outcome of reading, unpacking, checking or writing a file that yields
// nothing else: ok, or why not in words for the user.
#include "files/result.h"

namespace qzt {

using FileResult = Result<void>;

}  // namespace qzt
