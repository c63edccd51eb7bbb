/*
 * Encodes the editor's configuration into a scanner image, and turns a failed check into an "Error
 * Message" box. An image other than the window's gets a plain encode of the configuration. The
 * window's own image is encoded from the whole document, outside the undo history. prepareToSend
 * and refuseInvalidImage both return the check's verdict and show its reason only when it fails.
 */
#include "app/main_window/editor_encoding.h"

#include "app/undo_steps.h"
#include "image/editor_document.h"
#include "ui/message_types.h"

namespace qzt {

EditorEncoding::EditorEncoding(EditorDocument& document, UndoSteps& undo, Teller& teller,
                               std::function<void()> selectionsCleared)
    : document_(document), undo_(undo), teller_(teller), selectionsCleared_(std::move(selectionsCleared)) {}

SendCheck EditorEncoding::encode(ScannerImage& image, bool checkCells) {
    if (&image != &document_.image()) return encodeToSend(document_.configuration(), image, checkCells);
    SendCheck check;
    // The encoding's own change (an empty default channel stored as 0000) is no step.
    undo_.unrecorded([&] { check = encodeToSend(document_, document_.image(), checkCells); });
    // Selections are cleared after each encode of the window's image, except one that stops on a
    // squelch that is not a number; that case leaves the lists as they were.
    if (check.problem != SendCheck::Problem::SquelchNotANumber && selectionsCleared_) selectionsCleared_();
    return check;
}

bool EditorEncoding::prepareToSend(ScannerImage& image, bool checkCells, const std::string& notDone) {
    const SendCheck check = encode(image, checkCells);
    if (check.ok()) return true;
    teller_.message("Error Message", {check.reason, notDone}, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

bool EditorEncoding::refuseInvalidImage() {
    const SendCheck valid = checkValid(document_.image());
    if (valid.ok()) return false;
    teller_.message("Error Message", {valid.reason}, MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

}  // namespace qzt
