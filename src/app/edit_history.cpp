/*
 * Turns each configuration change reported to this listener into an undo step that holds
 * before-and-after records. A replay applies those records back onto the document. baseline_ is
 * the configuration as last recorded, and each new record's before value is computed from it. For
 * that reason, any change made while the listener is muted must be followed by resync(), or the
 * next step would start from a stale state. group() gathers every change made by one edit into
 * pending_ so they become a single step. wholeStep() mutes the listener and instead captures the
 * whole state before and after a command. Steps are pushed only after their change is made, so the
 * undo stack's first redo does nothing.
 */
#include "app/edit_history.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

#include "image/configuration_steps.h"

namespace qzt {
namespace {

// Steps that share this id may merge; an id of -1 keeps a step apart.
constexpr int kTypingStep = 1;

class OperationStep : public QUndoCommand {
public:
    OperationStep(EditHistory& history, const QString& name, std::vector<EditHistory::Record> records, int typedField)
        : QUndoCommand(name), history_(history), records_(std::move(records)), typedField_(typedField) {}

    void undo() override {
        // Records are undone last to first. replay mutes the listener and then resyncs the
        // baseline.
        history_.replay([this] {
            for (auto record = records_.rbegin(); record != records_.rend(); ++record) history_.apply(*record, true);
        });
    }
    void redo() override {
        // Pushed after the change was made.
        if (first_) {
            first_ = false;
            return;
        }
        history_.replay([this] {
            for (const auto& record : records_) history_.apply(record, false);
        });
    }
    int id() const override { return typedField_ >= 0 ? kTypingStep : -1; }
    // Typing into one field is one step.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const OperationStep*>(other);
        // Example: typing "A" and then "AB" into one field becomes one step running from "" to
        // "AB". Multi-record steps never merge.
        if (next->typedField_ != typedField_ || records_.size() != 1 || next->records_.size() != 1) return false;
        records_.front().change.after = next->records_.front().change.after;
        // A merged typing run that ends where it began is marked obsolete for the stack to drop.
        setObsolete(changesNothing(records_.front().change));
        return true;
    }

    const std::vector<EditHistory::Record>& records() const { return records_; }

private:
    EditHistory& history_;
    std::vector<EditHistory::Record> records_;
    int typedField_;
    bool first_ = true;
};

// A field typed into: its changes merge; -1 for anything else.
int typedFieldOf(const ConfigurationChange& change) {
    // Each FM preset gets its own key, 100 plus its index. Battery save and LED backlight changes
    // are never merged.
    if (change.kind == ConfigurationChange::Kind::FmPreset) return 100 + change.index;
    if (change.kind == ConfigurationChange::Kind::Setting && change.field != Field::BatterySave &&
        change.field != Field::LedBacklight)
        return static_cast<int>(change.field);
    return -1;
}

std::size_t wholeStateBytes(const WholeState& state) {
    // An estimate: the struct plus the string buffers it holds.
    std::size_t bytes = sizeof(WholeState);
    for (const std::string& cell : state.image.cells) bytes += cell.capacity();
    for (const std::string& channel : state.configuration.channels) bytes += sizeof(std::string) + channel.capacity();
    return bytes;
}

}  // namespace

bool WholeState::sameContent(const WholeState& other) const {
    // Compares the configuration, the selections and the image's cells.
    return configuration == other.configuration && selections == other.selections && image.cells == other.image.cells;
}

EditHistory::EditHistory(EditorDocument& document, WholeStateOwner& owner, QObject* parent)
    : QObject(parent), document_(document), owner_(owner) {
    // The baseline must exist before the first change is heard.
    resync();
    document_.addListener(this);
}

EditHistory::~EditHistory() { document_.removeListener(this); }

void EditHistory::resync() {
    baseline_ = document_.snapshot();
    selectionsBaseline_ = document_.selections();
}

void EditHistory::configurationChanged(const ConfigurationChange& change) {
    // Changes made while muted, during replays or whole steps, are not recorded.
    if (ignoring_ > 0) return;
    Record record;
    record.change = recordChange(change, baseline_, document_.configuration());
    // A model or band change is undone by restoring the selections, because apply checks those
    // first. If the selections did not change, nothing is recorded.
    if (change.kind == ConfigurationChange::Kind::Model || change.kind == ConfigurationChange::Kind::Band) {
        const Selections now = document_.selections();
        if (now == selectionsBaseline_) return;
        record.selections = std::make_shared<SelectionRecord>(SelectionRecord{selectionsBaseline_, now});
        selectionsBaseline_ = now;
    }
    if (pending_ != nullptr) {
        pending_->push_back(std::move(record));
        return;
    }
    std::string name = stepName(change, document_.configuration());
    // A deleted channel's step name includes the channel that was removed.
    if (change.kind == ConfigurationChange::Kind::ChannelDeleted && !record.change.before.empty())
        name += " " + record.change.before;
    std::vector<Record> records;
    records.push_back(std::move(record));
    stack_.push(new OperationStep(*this, QString::fromStdString(name), std::move(records), typedFieldOf(change)));
}

void EditHistory::apply(const Record& record, bool undo) {
    // A whole state takes precedence over selections, and selections over a single change.
    if (record.whole) {
        owner_.restoreWholeState(undo ? record.whole->before : record.whole->after);
    } else if (record.selections) {
        owner_.restoreSelections(undo ? record.selections->before : record.selections->after);
    } else {
        replayChange(document_, record.change, undo);
    }
}

void EditHistory::group(const QString& name, const std::function<void()>& edit) {
    // A nested or muted call just runs the edit; the outer group or mute already covers it.
    if (pending_ != nullptr || ignoring_ > 0) {
        edit();
        return;
    }
    const Configuration before = baseline_;
    const Selections selectionsBefore = selectionsBaseline_;
    std::vector<Record> records;
    {
        // pending_ returns to null when the scope ends, even if the edit throws.
        const QScopedValueRollback<std::vector<Record>*> grouping(pending_, &records);
        edit();
    }
    // Changes that end where they began are no step.
    if (records.empty() || (document_.configuration() == before && document_.selections() == selectionsBefore))
        return;
    stack_.push(new OperationStep(*this, name, std::move(records), -1));
}

bool EditHistory::wholeStep(const QString& name, const std::function<void()>& command) {
    // Nested: this only reports whether the content changed; the outer step records it.
    if (pending_ != nullptr || ignoring_ > 0) {
        const WholeState before = owner_.wholeState();
        command();
        return !owner_.wholeState().sameContent(before);
    }
    auto whole = std::make_shared<WholeRecord>();
    whole->before = owner_.wholeState();
    {
        const QScopedValueRollback<int> inside(ignoring_, ignoring_ + 1);
        command();
    }
    whole->after = owner_.wholeState();
    // The listener was muted during the command, so the baseline is taken again here.
    resync();
    if (whole->after.sameContent(whole->before)) return false;
    Record record;
    record.whole = std::move(whole);
    std::vector<Record> records;
    records.push_back(std::move(record));
    stack_.push(new OperationStep(*this, name, std::move(records), -1));
    return true;
}

void EditHistory::unrecorded(const std::function<void()>& change) {
    {
        const QScopedValueRollback<int> inside(ignoring_, ignoring_ + 1);
        change();
    }
    resync();
}

void EditHistory::replay(const std::function<void()>& change) { unrecorded(change); }

// Clears all steps and takes the present state as the new baseline.
void EditHistory::forget() {
    stack_.clear();
    resync();
}

std::size_t EditHistory::heldBytes(int index) const {
    const auto* step = dynamic_cast<const OperationStep*>(stack_.command(index));
    // An index with no OperationStep holds nothing.
    if (step == nullptr) return 0;
    std::size_t bytes = sizeof(OperationStep);
    for (const Record& record : step->records()) {
        // The Record's own size already counts its change, so sizeof(RecordedChange) is taken off
        // the change's count.
        bytes += sizeof(Record) + qzt::heldBytes(record.change) - sizeof(RecordedChange);
        if (record.selections) bytes += sizeof(SelectionRecord);
        if (record.whole) bytes += wholeStateBytes(record.whole->before) + wholeStateBytes(record.whole->after);
    }
    return bytes;
}

}  // namespace qzt
