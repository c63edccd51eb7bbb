#pragma once
// Channel rows through the clipboard, for every window that shows the list:
// Copy puts rows as tab-separated text, Paste reads rows (ours, a
// spreadsheet's, CHIRP's) into the list as one undo step, and a dialog over
// parent lists the rows that do not fit.
#include <vector>

class QWidget;

namespace qzt {

class UndoSteps;
class EditorDocument;
class Teller;

void copyChannelRows(const EditorDocument& document, const std::vector<int>& positions);
// New channels go in from list position at on (at the end for -1); returns how many went in.
int pasteChannelRows(EditorDocument& document, UndoSteps& undo, QWidget* parent, int at = -1);

// "Invalid Entry": what a channel number box says to what is no channel number.
void showInvalidEntry(Teller& teller);

}  // namespace qzt
