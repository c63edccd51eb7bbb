#pragma once
// The Edit menu's undo history over the editor's configuration. Every change
// the configuration tells becomes one step named after it ("Scan Hold Time");
// a group of changes made together is one step with the name given to it
// ("Paste 3 Channels"); and a command that replaces the whole state (New,
// Open, Read Scanner, an import, Model, Frequency Band) is one step that
// puts back everything its owner keeps, the image's cells and the menu marks
// included. Undo and redo replay the configuration's own operations, so the
// views follow them as they follow an edit.
//
//   EditHistory history(model, window);
//   history.group("Set Tone of 4 Channels", [&] { for (int n : rows) model.setTone(n, 7); });
//   history.wholeStep("Read Scanner", [&] { readScanner(); });
//   history.stack().undo();
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <filesystem>
#include <functional>

#include "image/configuration_model.h"

namespace qzt {

// Everything an undo of a whole-state step puts back.
struct WholeState {
    ScannerImage image;
    Configuration configuration;
    int radioType = 0;
    int bandIndex = -1;
    // Which file the editor holds, for the status line and the printed plan.
    std::string configurationName;
    std::filesystem::path editorFile;
    std::string editorSource;
    std::string editorChange;

    // Only what the configuration and the image hold: a step that changes
    // neither is no step.
    bool sameContent(const WholeState& other) const;
};

class WholeStateOwner {
public:
    virtual ~WholeStateOwner() = default;
    virtual WholeState wholeState() const = 0;
    virtual void restoreWholeState(const WholeState& state) = 0;
};

class EditHistory : public QObject, private ConfigurationListener {
    Q_OBJECT
public:
    EditHistory(ConfigurationModel& model, WholeStateOwner& owner, QObject* parent = nullptr);
    ~EditHistory() override;

    QUndoStack& stack() { return stack_; }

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

    // For the steps: runs a replay, during which nothing is recorded.
    void replay(const std::function<void()>& change);
    ConfigurationModel& model() { return model_; }
    WholeStateOwner& owner() { return owner_; }

private:
    void configurationChanged(const ConfigurationChange& change) override;

    ConfigurationModel& model_;
    WholeStateOwner& owner_;
    QUndoStack stack_;
    Configuration baseline_;  // the configuration as the last step left it
    int depth_ = 0;           // inside group, wholeStep, unrecorded or replay
};

}  // namespace qzt
