#pragma once
// The Edit menu's undo history over the editor's document. Every change the
// document tells becomes one step named after it ("Scan Hold Time") that
// keeps what the change changed, before and after; a group of changes made
// together is one step with the name given to it ("Paste 3 Channels"); the
// Model and Frequency Band commands keep the menus' selections before and
// after; and a command that replaces the whole (New, Open, Read Scanner, an
// import) is one step that keeps the whole before and after, the image's
// cells included. Undo and redo replay the document's own operations, so the
// views follow them as they follow an edit.
//
//   EditHistory history(document, window);
//   history.group("Set Tone of 4 Channels", [&] { for (int n : rows) document.setTone(n, 7); });
//   history.wholeStep("Read Scanner", [&] { readScanner(); });
//   history.stack().undo();
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "image/editor_document.h"
#include "image/recorded_change.h"

namespace qzt {

// Everything an undo of a whole-state step puts back.
struct WholeState {
    ScannerImage image;
    Configuration configuration;
    Selections selections;
    // Which file the editor holds, for the status line and the printed plan.
    std::string configurationName;
    std::filesystem::path editorFile;
    std::string editorSource;
    std::string editorChange;
    // Cell 4 as that configuration was loaded.
    std::string loadedModelCode;

    // Only what the document holds: a step that changes none of it is no step.
    bool sameContent(const WholeState& other) const;
};

class WholeStateOwner {
public:
    virtual ~WholeStateOwner() = default;
    virtual WholeState wholeState() const = 0;
    virtual void restoreWholeState(const WholeState& state) = 0;
    // The menus' selections as they were, as the model and band commands
    // leave them (the settings file included).
    virtual void restoreSelections(const Selections& selections) = 0;
};

class EditHistory : public QObject, private ConfigurationListener {
    Q_OBJECT
public:
    EditHistory(EditorDocument& document, WholeStateOwner& owner, QObject* parent = nullptr);
    ~EditHistory() override;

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

    // Changes neither saved nor written since the last markSaved.
    bool hasUnsavedChanges() const { return !stack_.isClean(); }
    void markSaved() { stack_.setClean(); }

    // The memory step index of the stack holds.
    std::size_t heldBytes(int index) const;

    // What one step keeps, and how it is put back or made again.
    struct SelectionRecord {
        Selections before;
        Selections after;
    };
    struct WholeRecord {
        WholeState before;
        WholeState after;
    };
    struct Record {
        RecordedChange change;
        std::shared_ptr<SelectionRecord> selections;
        std::shared_ptr<WholeRecord> whole;
    };
    void apply(const Record& record, bool undo);
    // For the steps: runs a replay, during which nothing is recorded.
    void replay(const std::function<void()>& change);

private:
    void configurationChanged(const ConfigurationChange& change) override;
    void resync();

    EditorDocument& document_;
    WholeStateOwner& owner_;
    QUndoStack stack_;
    // The document as the last step left it.
    Configuration baseline_;
    Selections selectionsBaseline_;
    int ignoring_ = 0;                        // inside wholeStep, unrecorded or replay
    std::vector<Record>* pending_ = nullptr;  // inside group
};

}  // namespace qzt
