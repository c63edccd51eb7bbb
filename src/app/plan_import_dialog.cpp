/*
 * Shows the outcome of reading a channel plan and lets the user take the rows that fit or nothing.
 * The constructor builds the label, list, check box and two buttons, then calls reread, which runs
 * readPlan_ with the check box's state, stores the result in plan_ and rewrites the text, the list
 * and the import button from it. Toggling the check box runs reread again, so plan_ always matches
 * the box as last set, and plan() hands it out once the dialog ends. An import and a paste share
 * the code and differ only in the words chosen by use_.
 */
#include "app/plan_import_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>
#include <unordered_set>

namespace qzt {

PlanImportDialog::PlanImportDialog(std::string fileName, std::function<PlanImport(bool nearest)> readPlan,
                                   QWidget* parent, Use use)
    : QDialog(parent), fileName_(std::move(fileName)), use_(use), readPlan_(std::move(readPlan)) {
    setObjectName("frmPlanImport");
    setWindowTitle(use_ == Use::Import ? "Import Channel Plan" : "Paste Channels");
    text_ = new QLabel(this);
    text_->setObjectName("lblPlanImport");
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    rows_ = new QListWidget(this);
    rows_->setObjectName("lstPlanRows");
    rows_->setAccessibleName("Rows of the channel plan left out");
    rows_->setMinimumWidth(560);
    // A long reason wraps inside the list's width; the rows are measured a
    // batch at a time, so a long paste shows at once.
    rows_->setWordWrap(true);
    // Without a horizontal scroll bar the items must wrap; Adjust lays them out again when the
    // list is resized, so the wrapping follows the width.
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows_->setResizeMode(QListView::Adjust);
    // Batched layout with a batch of 200 lets the first rows show before every row has been
    // measured.
    rows_->setLayoutMode(QListView::Batched);
    rows_->setBatchSize(200);
    nearest_ = new QCheckBox("Put frequencies off the 12.5 kHz raster on the &nearest channel", this);
    nearest_->setObjectName("chkNearestChannel");
    import_ = new QPushButton(this);
    import_->setObjectName("cmdImportRowsThatFit");
    auto* nothing = new QPushButton(use_ == Use::Import ? "Import N&othing" : "Paste N&othing", this);
    nothing->setObjectName("cmdImportNothing");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(import_);
    buttons->addWidget(nothing);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(rows_);
    layout->addWidget(nearest_);
    layout->addLayout(buttons);
    // toggled passes the new state, which reread ignores: it reads the box itself.
    connect(nearest_, &QCheckBox::toggled, this, &PlanImportDialog::reread);
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(nothing, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing changes unless the user asks for it.
    nothing->setDefault(true);
    // Fills the text, the list and the import button before the dialog is shown; without it plan_
    // would stay default and the label empty.
    reread();
}

void PlanImportDialog::reread() {
    // The whole plan is read again on each call and replaces the previous one, along with every
    // string the list was built from.
    plan_ = readPlan_(nearest_->isChecked());
    const std::size_t fit = plan_.channels.size();
    const std::size_t left = plan_.leftOut.size();
    const QString what =
        use_ == Use::Import
            ? QStringLiteral("The import replaces the Channel List; a row without a tone is carrier.")
            : QStringLiteral("The paste adds them to the Channel List; a row without a tone leaves a listed "
                             "channel's tone as it is. Without a header row, a row's first number is its channel "
                             "or frequency, and what follows is its tone.");
    QString text;
    // With nothing left out and nothing unchanged the text just says every row fits; with left =
    // 3, fit = 10 and file a.csv it reads "3 rows of a.csv do not fit the scanner and would be
    // left out; 10 rows fit."
    if (left == 0 && plan_.unchanged.empty()) {
        text = QString("Every row of %1 fits now.").arg(QString::fromStdString(fileName_));
    } else if (left == 0) {
        text = QString("%1 %2 of %3 %4.")
                   .arg(fit)
                   .arg(fit == 1 ? "row" : "rows")
                   .arg(QString::fromStdString(fileName_))
                   .arg(fit == 1 ? "fits" : "fit");
    } else {
        text = QString("%1 %2 of %3 %4 not fit the scanner and would be left out; %5 %6.")
                   .arg(left)
                   .arg(left == 1 ? "row" : "rows")
                   .arg(QString::fromStdString(fileName_))
                   .arg(left == 1 ? "does" : "do")
                   .arg(fit)
                   .arg(fit == 1 ? "row fits" : "rows fit");
    }
    const std::size_t changed = plan_.changed.size();
    const std::size_t unchanged = plan_.unchanged.size();
    // With changed = 1 this adds " 1 row changes the tone of a channel listed already."; with 4 it
    // says "4 rows change the tone of channels".
    if (changed > 0) {
        text += QString(" %1 the tone of %2 listed already.")
                    .arg(changed == 1 ? QStringLiteral("1 row changes") : QString("%1 rows change").arg(changed))
                    .arg(changed == 1 ? "a channel" : "channels");
    }
    if (unchanged > 0) {
        text += QString(" %1 nothing and would be left out.")
                    .arg(unchanged == 1 ? QStringLiteral("1 row changes") : QString("%1 rows change").arg(unchanged));
    }
    // The last name is taken off so that three columns read "The columns "A", "B" and "C" are not
    // read."; a single name takes the singular sentence.
    if (!plan_.ignoredColumns.empty()) {
        QStringList names;
        for (const std::string& name : plan_.ignoredColumns) names << '"' + QString::fromStdString(name) + '"';
        const QString last = names.takeLast();
        text += names.isEmpty() ? QString(" The column %1 is not read.").arg(last)
                                : QString(" The columns %1 and %2 are not read.").arg(names.join(", "), last);
    }
    text += QLatin1Char(' ') + what;
    text_->setText(text);
    rows_->clear();
    // Rows left out, moved and changing listed channels, in the file's line order; looked up
    // in a set, since a pasted text may leave out a hundred thousand rows.
    std::unordered_set<std::string_view> shown;
    shown.reserve(plan_.leftOut.size() + plan_.moved.size() + changed + unchanged);
    // The string_views point into plan_'s strings, which stay alive for this call; the set is gone
    // before the next reread replaces plan_.
    for (const auto* lines : {&plan_.leftOut, &plan_.moved, &plan_.changed, &plan_.unchanged})
        for (const std::string& line : *lines) shown.insert(line);
    QStringList items;
    items.reserve(static_cast<qsizetype>(shown.size()));
    // Walking rowsAndNotes keeps the file's line order; a line in none of the four lists is not
    // shown, and a line that appears twice in rowsAndNotes is shown twice.
    for (const std::string& line : plan_.rowsAndNotes)
        if (shown.count(line) > 0) items << QString::fromStdString(line);
    rows_->addItems(items);
    const QString verb = use_ == Use::Import ? QStringLiteral("&Import") : QStringLiteral("&Paste");
    // For fit = 5 in an import the button reads "&Import the 5 Rows That Fit".
    import_->setText(fit == 1 ? verb + " the Row That Fits" : QString("%1 the %2 Rows That Fit").arg(verb).arg(fit));
    // Import needs at least one fitting row and plan_.ok(); the Nothing button stays enabled and
    // is the default either way.
    import_->setEnabled(fit > 0 && plan_.ok());
}

}  // namespace qzt
