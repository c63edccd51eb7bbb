// The state a whole step of the undo history keeps and puts back.
#include "app/edit_history.h"
#include "app/main_window.h"
#include "app/main_window/editor_status.h"
#include "app/main_window/selection_commands.h"

namespace qzt {

WholeState frmMain::wholeState() const {
    return WholeState{document_.image(),    document_.snapshot(),     document_.selections(), configurationName_,
                      status_->editorFile(), status_->editorSource(), status_->editorChange(), loadedModelCode_};
}

void frmMain::restoreWholeState(const WholeState& state) {
    // The menus' marks as the state had them; the settings file follows, once.
    selections_->holdWhile([&] {
        document_.image() = state.image;
        document_.restoreSelections(state.selections);
        document_.replace(state.configuration);
        configurationName_ = state.configurationName;
        loadedModelCode_ = state.loadedModelCode;
        status_->restored(state);
    });
}

}  // namespace qzt
