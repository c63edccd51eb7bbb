/*
 * Turns a change notice, or a pair of document states, into a DocumentChange for undo, and replays
 * one. Replay uses whole when it is set, otherwise selections, otherwise the recorded
 * configuration change, each through the document's own operations.
 */
#include "image/document_change.h"

#include <utility>

namespace qzt {

std::optional<DocumentChange> recordDocumentChange(const ConfigurationChange& change, const EditorDocument& document) {
    DocumentChange recorded;
    if (change.kind == ConfigurationChange::Kind::Model || change.kind == ConfigurationChange::Kind::Band) {
        const Selections now = document.selections();
        // A Model or Band notice without the selections before it, or one after which the
        // selections are equal, records no step.
        if (!change.selectionsBefore || now == *change.selectionsBefore) return std::nullopt;
        recorded.selections = std::make_shared<const SelectionsChange>(SelectionsChange{*change.selectionsBefore, now});
    }
    // The recorded change is filled in even when selections is set, but replay then uses the
    // selections.
    recorded.change = recordChange(change, document.configuration());
    return recorded;
}

std::optional<DocumentChange> recordWholeState(DocumentState before, DocumentState after) {
    // sameContent leaves out origin and saved, so a command that changed only those records
    // nothing.
    if (after.sameContent(before)) return std::nullopt;
    DocumentChange recorded;
    recorded.whole = std::make_shared<const WholeStateChange>(WholeStateChange{std::move(before), std::move(after)});
    return recorded;
}

bool putsBackSelections(const DocumentChange& change) { return change.whole || change.selections; }

void replayDocumentChange(EditorDocument& document, const DocumentChange& change, bool undo) {
    if (change.whole)
        document.restore(undo ? change.whole->before : change.whole->after);
    else if (change.selections)
        document.restoreSelections(undo ? change.selections->before : change.selections->after);
    else
        replayChange(document, change.change, undo);
}

}  // namespace qzt
