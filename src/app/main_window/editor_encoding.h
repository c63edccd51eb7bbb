#pragma once
// The editor's configuration into an image: the window's own (Write Scanner,
// Save As, the start-up check) or a copy that leaves the editor alone, with
// the "Error Message" box that says why a configuration cannot go.
#include <functional>
#include <string>

#include "image/send_check.h"

namespace qzt {

class UndoSteps;
class EditorDocument;
class ScannerImage;
class Teller;

class EditorEncoding {
public:
    // selectionsCleared: the lists show nothing selected, as an encoding
    // into the window's image leaves the editor.
    EditorEncoding(EditorDocument& document, UndoSteps& undo, Teller& teller,
                   std::function<void()> selectionsCleared);

    SendCheck encode(ScannerImage& image, bool checkCells);
    // The image ready to go, or the box that says why not, ending with what was not done.
    bool prepareToSend(ScannerImage& image, bool checkCells, const std::string& notDone);
    // "Invalid File...Please Reload File." unless the window's image is valid.
    bool refuseInvalidImage();

private:
    EditorDocument& document_;
    UndoSteps& undo_;
    Teller& teller_;
    std::function<void()> selectionsCleared_;
};

}  // namespace qzt
