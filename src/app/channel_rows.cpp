/*
 * Moves channel rows between the editor document and the system clipboard as text. Copy formats
 * the chosen positions for the configuration's band. Paste parses the clipboard for that band and
 * lets the user settle in a dialog any rows that need reporting. It then inserts the channels and
 * sets their tones inside one undo group.
 */
#include "app/channel_rows.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <algorithm>

#include "app/undo_steps.h"
#include "app/plan_import_dialog.h"
#include "image/channel_numbers.h"
#include "image/configuration_steps.h"
#include "image/editor_document.h"
#include "image/radio_models.h"
#include "image/tone_table.h"
#include "plan/channel_list_edit.h"
#include "plan/pasted_rows.h"
#include "ui/dialogs.h"

namespace qzt {

void copyChannelRows(const EditorDocument& document, const std::vector<int>& positions) {
    // With nothing selected, the clipboard is left untouched.
    if (positions.empty()) return;
    const Configuration& c = document.configuration();
    QApplication::clipboard()->setText(QString::fromStdString(copiedRows(c, bandFor(c.bandIndex), positions)));
}

int pasteChannelRows(EditorDocument& document, UndoSteps& undo, QWidget* parent, int at) {
    const Band* band = bandFor(document.configuration().bandIndex);
    const std::string text = QApplication::clipboard()->text().toStdString();
    // With no band for the configuration, or an empty clipboard, nothing is read and nothing
    // changes.
    if (band == nullptr || text.empty()) return 0;
    // Reading is kept as a callable so the dialog can read the text again with nearest-match
    // switched on.
    auto readPaste = [&](bool nearest) { return planPaste(text, *band, document.configuration(), {nearest}); };
    PlanImport paste = readPaste(false);
    // A paste that changes what is listed already, or leaves rows out, is told first.
    if (pasteNeedsReport(paste)) {
        PlanImportDialog choice("the pasted text", readPaste, parent, PlanImportDialog::Use::Paste);
        if (choice.exec() != QDialog::Accepted) return 0;
        paste = choice.plan();
    }
    if (paste.channels.empty()) return 0;
    const int listed = static_cast<int>(document.configuration().channels.size());
    // An out-of-range position appends: with 10 channels listed, at -1 or at 12 both insert from
    // position 10.
    int next = at < 0 || at > listed ? listed : at;
    const int first = next;
    const QString name = QString::fromStdString(pasteStepName(static_cast<int>(paste.channels.size())));
    undo.group(name, [&] {
        ChannelListEdit list(document);
        for (std::size_t i = 0; i < paste.channels.size(); ++i) {
            const int channel = channelNumberOf(paste.channels[i]);
            // A listed channel's row sets its tone only.
            if (list.insert(next, channel)) ++next;
            if (!paste.tones[i].empty()) document.setTone(channel, toneCodeFor(paste.tones[i]));
        }
    });
    // Rows that insert nothing are not counted, so the result can be smaller than the number of
    // rows pasted.
    return next - first;
}

void showInvalidEntry(Teller& teller) {
    teller.message("Invalid Entry", {"Invalid data entered...Please try again"}, MessageIcon::Error,
                   MessageButtons::Ok);
}

}  // namespace qzt
