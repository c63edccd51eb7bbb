#pragma once
// The progress display of a transfer, the same for a read, a write and a
// firmware flash: the caption over the bar, the bar from 0, and the window
// taking no input until it is hidden again.
#include <string>

#include "link/transfer_view.h"

namespace qzt {

void showTransferDisplay(TransferView& view, const std::string& caption, bool red, int barMaximum);
void hideTransferDisplay(TransferView& view);

}  // namespace qzt
