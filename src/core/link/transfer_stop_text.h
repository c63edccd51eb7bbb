#pragma once
// Why a block transfer stopped, as the radio made it stop, in words both
// front ends use: "the scanner refused packet 5 (address C340) eleven times".
#include <string>

#include "link/transfer_outcome.h"

namespace qzt {

std::string transferStopText(const TransferResult& result);

}  // namespace qzt
