#pragma once
// The tests' name for the shared temporary folder and its byte helpers.
#include "shared/temp_folder.h"

namespace qzt::fixtures {

using ScratchFolder = testing::TempFolder;
using testing::readBytes;
using testing::writeBytes;

}  // namespace qzt::fixtures
