#pragma once
// One change of the editor's document as an undo step keeps it, and how it
// is put back or made again: an edit of the configuration (recorded_change.h),
// the Model and Frequency Band menus' selections before and after one of
// their commands, or the document's whole state before and after a command
// that replaces it (New, Open, a read, an import). The replay goes through
// the document's own operations, so every view is told as it was told by
// the change itself.
//
//   std::optional<DocumentChange> step = recordDocumentChange(change, document);  // from a notice
//   replayDocumentChange(document, *step, /*undo=*/true);
#include <memory>
#include <optional>

#include "image/editor_document.h"
#include "image/recorded_change.h"

namespace qzt {

struct SelectionsChange {
    Selections before;
    Selections after;
};

struct WholeStateChange {
    DocumentState before;
    DocumentState after;
};

struct DocumentChange {
    RecordedChange change;
    std::shared_ptr<const SelectionsChange> selections;  // a Model or Band command
    std::shared_ptr<const WholeStateChange> whole;       // a command that replaced the whole
};

// The change the document has just told; none for a Model or Band command
// that left the menus' selections as they were.
std::optional<DocumentChange> recordDocumentChange(const ConfigurationChange& change, const EditorDocument& document);

// A command that replaced the whole state; none when what the editor edits
// stayed the same.
std::optional<DocumentChange> recordWholeState(DocumentState before, DocumentState after);

// Whether putting it back puts the menus' selections back too.
bool putsBackSelections(const DocumentChange& change);

// Puts the change back (undo) or makes it again.
void replayDocumentChange(EditorDocument& document, const DocumentChange& change, bool undo);

}  // namespace qzt
