#pragma once
// The Edit menu's undo steps over the editor's document (named apart from
// the radio's history, the backups the History window lists). Every change the
// document tells becomes one step named after it ("Scan Hold Time") that
// keeps what the change changed, before and after; a group of changes made
// together is one step with the name given to it ("Paste 3 Channels"); the
// Model and Frequency Band commands keep the menus' selections before and
// after; and a command that replaces the whole (New, Open, Read Scanner, an
// import) is one step that keeps the document's state before and after: its
// cells, where it came from and whether it was saved included. Undo and redo
// replay the document's own operations, so the views follow them as they
// follow an edit. What a step keeps comes from the change notices, which
// carry what was before: nothing here keeps a copy of the document.
//
//   UndoSteps undo(document, putBack, window);
//   undo.group("Set Tone of 4 Channels", [&] { for (int n : rows) document.setTone(n, 7); });
//   undo.wholeStep("Read Scanner", [&] { readScanner(); });
//   undo.stack().undo();
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "image/document_change.h"
#include "image/editor_document.h"

namespace qzt {

class UndoSteps : public QObject, private ConfigurationListener {
    Q_OBJECT
public:
    // Runs what puts the menus' selections back, so the settings file follows once.
    using PutBack = std::function<void(const std::function<void()>&)>;

    UndoSteps(EditorDocument& document, PutBack putBack, QObject* parent = nullptr);
    ~UndoSteps() override;

    QUndoStack& stack() { return stack_; }
    EditorDocument& document() { return document_; }

    // The changes edit makes, as one step named name; no step when nothing changed.
    void group(const QString& name, const std::function<void()>& edit);
    // A command that may replace the whole state, as one step; false when
    // it changed nothing, so no step was made.
    bool wholeStep(const QString& name, const std::function<void()>& command);
    // Changes that are no step (the encoding's own): kept, not recorded.
    void unrecorded(const std::function<void()>& change);
    // Forgets every step (after a firmware flash, whose image must not come back).
    void forget();

    // The memory step index of the stack holds.
    std::size_t heldBytes(int index) const;

    // What one step keeps of each change, and how it is put back or made again.
    using Record = DocumentChange;
    void apply(const Record& record, bool undo);
    // For the steps: runs a replay, during which nothing is recorded.
    void replay(const std::function<void()>& change);
    // For the steps: an undo or redo of stepName put a whole state back.
    void wholeStatePutBack(const QString& stepName, bool undone) { emit putBackWhole(stepName, undone); }

signals:
    // Once the document holds the state put back.
    void putBackWhole(const QString& stepName, bool undone);

private:
    void configurationChanged(const ConfigurationChange& change) override;

    EditorDocument& document_;
    PutBack putBack_;
    QUndoStack stack_;
    int ignoring_ = 0;                        // inside wholeStep, unrecorded or replay
    std::vector<Record>* pending_ = nullptr;  // inside group
};

}  // namespace qzt
