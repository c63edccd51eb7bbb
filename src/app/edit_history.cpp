#include "app/edit_history.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

#include "image/configuration_steps.h"

namespace qzt {
namespace {

constexpr int kTypingStep = 1;

// One change or a group of them: the configuration before and after.
class ConfigurationStep : public QUndoCommand {
public:
    ConfigurationStep(EditHistory& history, const QString& name, Configuration before, Configuration after,
                      int typedField)
        : QUndoCommand(name), history_(history), before_(std::move(before)), after_(std::move(after)),
          typedField_(typedField) {}

    void undo() override { history_.replay([this] { changeTo(history_.model(), before_); }); }
    void redo() override {
        // Pushed after the change was made.
        if (first_) {
            first_ = false;
            return;
        }
        history_.replay([this] { changeTo(history_.model(), after_); });
    }
    int id() const override { return typedField_ >= 0 ? kTypingStep : -1; }
    // Typing into one field is one step.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ConfigurationStep*>(other);
        if (next->typedField_ != typedField_) return false;
        after_ = next->after_;
        setObsolete(after_ == before_);
        return true;
    }

private:
    EditHistory& history_;
    Configuration before_;
    Configuration after_;
    int typedField_;
    bool first_ = true;
};

class WholeStep : public QUndoCommand {
public:
    WholeStep(EditHistory& history, const QString& name, WholeState before, WholeState after)
        : QUndoCommand(name), history_(history), before_(std::move(before)), after_(std::move(after)) {}

    void undo() override { history_.replay([this] { history_.owner().restoreWholeState(before_); }); }
    void redo() override {
        if (first_) {
            first_ = false;
            return;
        }
        history_.replay([this] { history_.owner().restoreWholeState(after_); });
    }

private:
    EditHistory& history_;
    WholeState before_;
    WholeState after_;
    bool first_ = true;
};

// A field typed into: its changes merge; -1 for anything else.
int typedFieldOf(const ConfigurationChange& change) {
    if (change.kind == ConfigurationChange::Kind::FmPreset) return 100 + change.index;
    if (change.kind == ConfigurationChange::Kind::Setting && change.field != Field::BatterySave &&
        change.field != Field::LedBacklight)
        return static_cast<int>(change.field);
    return -1;
}

}  // namespace

bool WholeState::sameContent(const WholeState& other) const {
    return configuration == other.configuration && radioType == other.radioType && bandIndex == other.bandIndex &&
           image.cells == other.image.cells;
}

EditHistory::EditHistory(ConfigurationModel& model, WholeStateOwner& owner, QObject* parent)
    : QObject(parent), model_(model), owner_(owner), baseline_(model.snapshot()) {
    model_.addListener(this);
}

EditHistory::~EditHistory() { model_.removeListener(this); }

void EditHistory::configurationChanged(const ConfigurationChange& change) {
    if (depth_ > 0) return;
    Configuration after = model_.snapshot();
    std::string name = stepName(change, after);
    if (change.kind == ConfigurationChange::Kind::ChannelDeleted && change.index >= 0 &&
        change.index < static_cast<int>(baseline_.channels.size()))
        name += " " + baseline_.channels[static_cast<size_t>(change.index)];
    Configuration before = std::move(baseline_);
    baseline_ = after;
    stack_.push(new ConfigurationStep(*this, QString::fromStdString(name), std::move(before), std::move(after),
                                      typedFieldOf(change)));
}

void EditHistory::group(const QString& name, const std::function<void()>& edit) {
    if (depth_ > 0) {
        edit();
        return;
    }
    {
        const QScopedValueRollback<int> inside(depth_, depth_ + 1);
        edit();
    }
    Configuration after = model_.snapshot();
    if (after == baseline_) return;
    Configuration before = std::move(baseline_);
    baseline_ = after;
    stack_.push(new ConfigurationStep(*this, name, std::move(before), std::move(after), -1));
}

bool EditHistory::wholeStep(const QString& name, const std::function<void()>& command) {
    if (depth_ > 0) {
        const WholeState before = owner_.wholeState();
        command();
        return !owner_.wholeState().sameContent(before);
    }
    WholeState before = owner_.wholeState();
    {
        const QScopedValueRollback<int> inside(depth_, depth_ + 1);
        command();
    }
    WholeState after = owner_.wholeState();
    baseline_ = after.configuration;
    if (after.sameContent(before)) return false;
    stack_.push(new WholeStep(*this, name, std::move(before), std::move(after)));
    return true;
}

void EditHistory::unrecorded(const std::function<void()>& change) {
    {
        const QScopedValueRollback<int> inside(depth_, depth_ + 1);
        change();
    }
    baseline_ = model_.snapshot();
}

void EditHistory::replay(const std::function<void()>& change) { unrecorded(change); }

void EditHistory::forget() {
    stack_.clear();
    baseline_ = model_.snapshot();
}

}  // namespace qzt
