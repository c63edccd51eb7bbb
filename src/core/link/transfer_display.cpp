/*
 * Shows a transfer's progress display (caption first, then a bar reset to zero) and hides it
 * again; the window takes no input between the two calls.
 */
#include "link/transfer_display.h"

namespace qzt {

void showTransferDisplay(TransferView& view, const std::string& caption, bool red, int barMaximum) {
    view.setCaptionRed(red);
    view.setCaption(caption);
    view.setCaptionVisible(true);
    // The caption is already set and visible when events are processed here; the bar is set up
    // only after that.
    view.processEvents();
    view.setBarRange(0, barMaximum);
    view.setBarValue(0);
    view.setBarVisible(true);
    view.setWindowEnabled(false);
}

void hideTransferDisplay(TransferView& view) {
    view.setCaptionVisible(false);
    view.setBarVisible(false);
    view.setWindowEnabled(true);
}

}  // namespace qzt
