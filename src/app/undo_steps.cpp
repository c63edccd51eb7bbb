/*
 * Turns the document's change notices into steps on a QUndoStack and plays them back. Each notice
 * reaching configurationChanged becomes a record. Inside group the records collect in pending_ and
 * become one OperationStep when the edit returns. wholeStep silences the notices through ignoring_
 * and records the whole state before and after instead. Undo and redo pass each record of a step
 * to apply under replay, so the replayed changes raise no new steps. heldBytes estimates a step's
 * memory from its records.
 */
#include "app/undo_steps.h"

#include <QScopedValueRollback>
#include <QUndoCommand>
#include <cstdint>
#include <optional>

#include "image/configuration_steps.h"

namespace qzt {
namespace {

// The id QUndoStack compares before offering a step to mergeWith; steps with id -1 never merge.
constexpr int kTypingStep = 1;

// Whether the document was saved before the step, and how often it had been
// saved then: an undo makes it saved again only when nothing was saved since.
struct SavedBefore {
    bool saved = false;
    std::uint64_t saveCount = 0;
};

// One entry of the stack: the records of one notice, one group or one whole-state command, with
// the saved state to restore on undo.
class OperationStep : public QUndoCommand {
public:
    OperationStep(UndoSteps& undo, const QString& name, std::vector<UndoSteps::Record> records, int typedField,
                  SavedBefore savedBefore)
        : QUndoCommand(name), undo_(undo), records_(std::move(records)), typedField_(typedField),
          savedBefore_(savedBefore) {}

    void undo() override {
        undo_.replay([this] {
            // Reverse order, so a later change in a group is taken back before the earlier ones it
            // was made on top of.
            for (auto record = records_.rbegin(); record != records_.rend(); ++record) undo_.apply(*record, true);
        });
        EditorDocument& document = undo_.document();
        // An ordinary step marks the document saved again only if it was saved before and
        // saveCount has not moved since. For example, saved at count 3, edited, then undone at
        // count 3 gives saved; a save in between makes the count 4 and leaves it unsaved. A
        // whole-state step instead reports through putBackWhole.
        if (!putsBackWhole())
            document.restoreSaved(savedBefore_.saved && document.saveCount() == savedBefore_.saveCount);
        else
            undo_.wholeStatePutBack(text(), true);
    }
    // QUndoStack::push calls redo at once, so the first call does nothing; later calls replay the
    // records in their original order.
    void redo() override {
        // Pushed after the change was made.
        if (first_) {
            first_ = false;
            return;
        }
        undo_.replay([this] {
            for (const auto& record : records_) undo_.apply(record, false);
        });
        if (putsBackWhole()) undo_.wholeStatePutBack(text(), false);
    }
    // Only typing steps share kTypingStep, so mergeWith is only offered typing steps, and it then
    // checks that the field is the same.
    int id() const override { return typedField_ >= 0 ? kTypingStep : -1; }
    // Typing into one field is one step.
    bool mergeWith(const QUndoCommand* other) override {
        // The cast holds because every command pushed onto this stack is an OperationStep.
        const auto* next = static_cast<const OperationStep*>(other);
        if (next->typedField_ != typedField_ || records_.size() != 1 || next->records_.size() != 1) return false;
        // The merged step keeps its own before and takes the newer after, so typing "1", "12",
        // "123" is one step from the original value to "123".
        records_.front().change.after = next->records_.front().change.after;
        // Typing that ends at the original value leaves a step that changes nothing; marked
        // obsolete, it is dropped by the stack.
        setObsolete(changesNothing(records_.front().change));
        return true;
    }

    const std::vector<UndoSteps::Record>& records() const { return records_; }

private:
    // wholeStep pushes a whole-state record alone in its step, so one record with whole set marks
    // such a step.
    bool putsBackWhole() const { return records_.size() == 1 && records_.front().whole; }

    UndoSteps& undo_;
    std::vector<UndoSteps::Record> records_;
    int typedField_;
    SavedBefore savedBefore_;
    // Set until the redo that push makes, which must not replay.
    bool first_ = true;
};

// A field typed into: its changes merge; -1 for anything else.
int typedFieldOf(const ConfigurationChange& change) {
    // FM preset n becomes 100 + n (preset 2 gives 102). Settings use their Field value. Battery
    // save and LED backlight return -1, so each change to them is its own step.
    if (change.kind == ConfigurationChange::Kind::FmPreset) return 100 + change.index;
    if (change.kind == ConfigurationChange::Kind::Setting && change.field != Field::BatterySave &&
        change.field != Field::LedBacklight)
        return static_cast<int>(change.field);
    return -1;
}

// An estimate: the struct itself, each image cell's buffer capacity, and for each channel its
// string object plus capacity.
std::size_t wholeStateBytes(const DocumentState& state) {
    std::size_t bytes = sizeof(DocumentState);
    for (const std::string& cell : state.image.cells) bytes += cell.capacity();
    for (const std::string& channel : state.configuration.channels) bytes += sizeof(std::string) + channel.capacity();
    return bytes;
}

}  // namespace

// Registering as a listener routes every document change to configurationChanged; the destructor
// unregisters.
UndoSteps::UndoSteps(EditorDocument& document, PutBack putBack, QObject* parent)
    : QObject(parent), document_(document), putBack_(std::move(putBack)) {
    document_.addListener(this);
}

UndoSteps::~UndoSteps() { document_.removeListener(this); }

void UndoSteps::configurationChanged(const ConfigurationChange& change) {
    // Changes made during replay, unrecorded or a whole step make no step of their own.
    if (ignoring_ > 0) return;
    std::optional<Record> record = recordDocumentChange(change, document_);
    if (!record) return;
    // Inside group the record joins the group's list instead of becoming a step.
    if (pending_ != nullptr) {
        pending_->push_back(std::move(*record));
        return;
    }
    std::string name = stepName(change, document_.configuration());
    // A deleted channel's step name gets the channel's former text appended after a blank.
    if (change.kind == ConfigurationChange::Kind::ChannelDeleted && !record->change.before.empty())
        name += " " + record->change.before;
    std::vector<Record> records;
    records.push_back(std::move(*record));
    // The saved flag comes from the notice, as it was before the change, while the count is read
    // now; undo compares this count with the one it finds then.
    stack_.push(new OperationStep(*this, QString::fromStdString(name), std::move(records), typedFieldOf(change),
                                  SavedBefore{change.savedBefore, document_.saveCount()}));
}

void UndoSteps::apply(const Record& record, bool undo) {
    // Records that touch the menus' selections run inside putBack_, so the settings follow once
    // per record.
    if (putsBackSelections(record))
        putBack_([&] { replayDocumentChange(document_, record, undo); });
    else
        replayDocumentChange(document_, record, undo);
}

void UndoSteps::group(const QString& name, const std::function<void()>& edit) {
    // A nested group, or one inside a whole step or replay, only runs: its changes fall to the
    // outer collector or are ignored.
    if (pending_ != nullptr || ignoring_ > 0) {
        edit();
        return;
    }
    // Taken before the edit, so a group that changes something and changes it back makes no step.
    const Configuration before = document_.snapshot();
    const Selections selectionsBefore = document_.selections();
    const SavedBefore savedBefore{document_.saved(), document_.saveCount()};
    std::vector<Record> records;
    {
        // pending_ points at the local list only while edit runs; the rollback resets it even if
        // edit throws.
        const QScopedValueRollback<std::vector<Record>*> grouping(pending_, &records);
        edit();
    }
    // Changes that end where they began are no step.
    if (records.empty() || (document_.configuration() == before && document_.selections() == selectionsBefore))
        return;
    stack_.push(new OperationStep(*this, name, std::move(records), -1, savedBefore));
}

bool UndoSteps::wholeStep(const QString& name, const std::function<void()>& command) {
    // Nested, the command only runs; the outer step records it, and the result tells whether the
    // content changed.
    if (pending_ != nullptr || ignoring_ > 0) {
        const DocumentState before = document_.state();
        command();
        return !document_.state().sameContent(before);
    }
    DocumentState before = document_.state();
    {
        // Raising ignoring_ keeps the command's single notices from becoming steps; the states
        // before and after stand for them.
        const QScopedValueRollback<int> inside(ignoring_, ignoring_ + 1);
        command();
    }
    std::optional<Record> record = recordWholeState(std::move(before), document_.state());
    // No record means nothing changed: no step is pushed, and false tells the caller.
    if (!record) return false;
    std::vector<Record> records;
    records.push_back(std::move(*record));
    // An empty SavedBefore, because undo of a whole step never reads it; the state it puts back
    // carries the saved flag.
    stack_.push(new OperationStep(*this, name, std::move(records), -1, SavedBefore{}));
    return true;
}

void UndoSteps::unrecorded(const std::function<void()>& change) {
    const QScopedValueRollback<int> inside(ignoring_, ignoring_ + 1);
    change();
}

// The steps' name for unrecorded: a replay makes no step.
void UndoSteps::replay(const std::function<void()>& change) { unrecorded(change); }

void UndoSteps::forget() { stack_.clear(); }

std::size_t UndoSteps::heldBytes(int index) const {
    // A null or foreign command counts as 0 bytes.
    const auto* step = dynamic_cast<const OperationStep*>(stack_.command(index));
    if (step == nullptr) return 0;
    std::size_t bytes = sizeof(OperationStep);
    for (const Record& record : step->records()) {
        bytes += sizeof(Record) + qzt::heldBytes(record.change) - sizeof(RecordedChange);
        // Selections and whole states add their size only when the record holds them.
        if (record.selections) bytes += sizeof(SelectionsChange);
        if (record.whole) bytes += wholeStateBytes(record.whole->before) + wholeStateBytes(record.whole->after);
    }
    return bytes;
}

}  // namespace qzt
