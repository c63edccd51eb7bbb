/*
 * Lists the backups of one folder, newest first, and shows details for the selection: one entry's
 * configuration page, or a field-by-field comparison of two. The table model reads entries_ by
 * reference, and refresh replaces that vector only inside a model reset, then reselects an entry
 * by its path. Open, Export and Changes Since go through the Actions callbacks; a callback left
 * empty keeps its button disabled. When the window becomes active and the folder's write time has
 * changed, the list is read again.
 */
#include "app/history_window.h"

#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "files/whole_image.h"
#include "history/change_summary.h"
#include "image/image_compare.h"
#include "image/info_page.h"

namespace qzt {
namespace {

constexpr const char* kTitle = "History";

QString text(const std::string& s) { return QString::fromStdString(s); }

// A damaged entry shows "damaged", its model number and its damage text, and no channel count.
QString cellOf(const HistoryEntry& entry, int column) {
    switch (column) {
    case HistoryWindow::TimeColumn: return text(entry.time);
    case HistoryWindow::KindColumn: return entry.damaged ? QStringLiteral("damaged") : text(entry.kindText);
    case HistoryWindow::ModelColumn: return text(entry.damaged ? entry.modelNumber : entry.modelAndBand);
    case HistoryWindow::ChannelsColumn: return entry.damaged ? QString() : QString::number(entry.channels);
    case HistoryWindow::ChangesColumn: return text(entry.damaged ? entry.damage : entry.summary);
    case HistoryWindow::KeptColumn:
        // Blank unless kept. A kept entry with no note shows "kept".
        if (!entry.kept.kept) return {};
        return entry.kept.note.empty() ? QStringLiteral("kept") : text(entry.kept.note);
    default: return {};
    }
}

// The entry's configuration, or why there is none.
std::optional<ScannerImage> imageOf(const HistoryEntry& entry, std::string& problem) {
    // A damaged entry is never loaded; its recorded damage becomes the problem.
    if (entry.damaged) {
        problem = entry.path.filename().string() + " cannot be read: " + entry.damage;
        return std::nullopt;
    }
    ScannerImage image;
    // Whole, as the list judged it: the file may have changed since.
    const FileResult loaded = loadWholeImageFile(entry.path, image);
    if (!loaded.ok) {
        problem = entry.path.filename().string() + " cannot be read: " + loaded.error;
        return std::nullopt;
    }
    return image;
}

std::string entryName(const HistoryEntry& entry) { return entry.time + ", " + entry.kindText; }

}  // namespace

// The entries as rows, read off the list itself: a thousand of them cost no items.
class HistoryWindow::Rows : public QAbstractTableModel {
public:
    // Holds a reference, not a copy: the window's vector may change only inside reset(), or the
    // views read stale rows.
    Rows(const std::vector<HistoryEntry>& entries, QObject* parent) : QAbstractTableModel(parent), entries_(entries) {}

    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(entries_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override {
        // A row past the end, which may be asked for during a reset, yields no data.
        if (!index.isValid() || index.row() >= rowCount({})) return {};
        const HistoryEntry& entry = entries_[static_cast<std::size_t>(index.row())];
        // Long summaries are read whole on hover.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return cellOf(entry, index.column());
        if (role == Qt::TextAlignmentRole && index.column() == ChannelsColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The header order must match the column numbers; sections outside the range get nothing.
        static const char* const headers[] = {"Time", "Kind", "Model and band", "Channels", "What changed", "Kept"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromLatin1(headers[section]);
        return {};
    }

private:
    const std::vector<HistoryEntry>& entries_;
};

HistoryWindow::HistoryWindow(std::filesystem::path folder, Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAccessibleName(QString::fromLatin1(kTitle));

    // The model is created first because it reads entries_ by reference and the list is attached
    // to it.
    model_ = new Rows(entries_, this);

    auto* listLabel = new QLabel(QStringLiteral("&Entries, newest first:"), this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("tvwHistory"));
    list_->setAccessibleName(QStringLiteral("History entries"));
    list_->setAccessibleDescription(QStringLiteral(
        "One row per backup, newest first: time, kind, model and band, channels, what changed since the entry "
        "before it of the same model and band, and the note of a kept entry. Select one to see it, two to "
        "compare them; Enter opens the entry in the editor."));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // Widths from the rows in sight, not from all of a thousand.
    list_->header()->setResizeContentsPrecision(0);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The filter makes Return and Enter in the list open the selected entry.
    list_->installEventFilter(this);
    listLabel->setBuddy(list_);

    auto* detailsLabel = new QLabel(QStringLiteral("&Details:"), this);
    details_ = new QPlainTextEdit(this);
    details_->setObjectName(QStringLiteral("txtHistoryDetails"));
    details_->setAccessibleName(QStringLiteral("Details of the selected entries"));
    details_->setReadOnly(true);
    details_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    details_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    details_->setTabChangesFocus(true);
    detailsLabel->setBuddy(details_);

    // The accessible name is the caption without its mnemonic marker, so "&Open" becomes "Open".
    // Turning off auto-default keeps focused buttons from taking Enter.
    auto button = [this](const char* name, const char* caption, const char* description) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString(QString::fromLatin1(caption)).remove(QLatin1Char('&')));
        b->setAccessibleDescription(QString::fromLatin1(description));
        b->setAutoDefault(false);
        return b;
    };
    cmdOpen_ = button("cmdHistoryOpen", "&Open",
                      "Puts the selected entry into the editor as one step that Undo takes back");
    cmdExport_ = button("cmdHistoryExport", "E&xport Plan...", "Saves the selected entry's channel plan");
    cmdChanges_ = button("cmdHistoryChanges", "Changes &Since This Entry",
                         "Shows what the editor's configuration changed since the selected entry");
    auto* noteLabel = new QLabel(QStringLiteral("&Note:"), this);
    txtNote_ = new QLineEdit(this);
    txtNote_->setObjectName(QStringLiteral("txtKeptNote"));
    txtNote_->setAccessibleName(QStringLiteral("Note of a kept entry"));
    txtNote_->setMaxLength(static_cast<int>(kMaxKeptNote));
    noteLabel->setBuddy(txtNote_);
    cmdKeep_ = button("cmdHistoryKeep", "&Keep", "Keeps the selected entry from pruning, with the note");
    cmdClose_ = button("cmdHistoryClose", "&Close", "Closes the History window");

    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(cmdOpen_);
    actionsRow->addWidget(cmdExport_);
    actionsRow->addWidget(cmdChanges_);
    actionsRow->addStretch();
    actionsRow->addWidget(cmdClose_);
    auto* keepRow = new QHBoxLayout;
    keepRow->addWidget(noteLabel);
    keepRow->addWidget(txtNote_, 1);
    keepRow->addWidget(cmdKeep_);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(listLabel);
    topLayout->addWidget(list_);
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(detailsLabel);
    bottomLayout->addWidget(details_);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(actionsRow);
    layout->addLayout(keepRow);

    // Tab goes from the list to the details, then to the action buttons and Close, and ends at the
    // note and Keep.
    setTabOrder(list_, details_);
    setTabOrder(details_, cmdOpen_);
    setTabOrder(cmdOpen_, cmdExport_);
    setTabOrder(cmdExport_, cmdChanges_);
    setTabOrder(cmdChanges_, cmdClose_);
    setTabOrder(cmdClose_, txtNote_);
    setTabOrder(txtNote_, cmdKeep_);

    connect(cmdOpen_, &QPushButton::clicked, this, &HistoryWindow::openSelected);
    connect(cmdExport_, &QPushButton::clicked, this, &HistoryWindow::exportSelected);
    connect(cmdChanges_, &QPushButton::clicked, this, &HistoryWindow::showChangesSinceSelected);
    connect(cmdKeep_, &QPushButton::clicked, this, &HistoryWindow::keepSelected);
    // Return in the note field keeps the entry, just as the Keep button does.
    connect(txtNote_, &QLineEdit::returnPressed, this, &HistoryWindow::keepSelected);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    connect(list_, &QTreeView::doubleClicked, this, &HistoryWindow::openSelected);
    // Every change of selection rebuilds the details and the buttons' states.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showDetails();
        updateButtons();
    });
    for (QKeySequence key : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    resize(1100, 600);
    // Filling the list here selects the newest entry, which shows its details at once.
    refresh();
}

// The write time is taken before reading, so changeEvent can later tell that the folder changed.
// On error the error_code form returns the minimum time, so a missing folder compares equal until
// it appears.
void HistoryWindow::refresh(const std::filesystem::path& keepSelected) {
    std::error_code unknown;
    folderChanged_ = std::filesystem::last_write_time(folder_, unknown);
    model_->reset([this] { entries_ = readHistory(folder_); });
    fitColumns();

    // The newest row is selected by default. A matching keepSelected path overrides it; an empty
    // path matches no entry.
    int selected = entries_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!keepSelected.empty() && entries_[i].path == keepSelected) selected = static_cast<int>(i);
    // Setting the selection emits selectionChanged, which fills the details. An empty list selects
    // nothing, so its text is set here instead.
    if (selected >= 0) {
        list_->selectionModel()->setCurrentIndex(model_->index(selected, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (const std::string problem = backupFolderProblem(folder_); !problem.empty()) {
        details_->setPlainText(text(problem));
    } else {
        details_->setPlainText(
            text("There is no backup yet in " + folder_.string() +
                 ". Read Scanner and Write Scanner make one each time, and so do unsaved edits at exit."));
    }
    // Needed because an empty list emits no selection change that would update the buttons.
    updateButtons();
}

void HistoryWindow::fitColumns() {
    // A long summary is read whole on hover; the note, last, has the rest of the width.
    constexpr int kWidestColumn = 400;
    // Measuring a text is slow enough to count a thousand times: each different text once, and the
    // times (all of one form) and summaries of the entries in sight on opening.
    constexpr std::size_t kRowsMeasured = 100;
    const QFontMetrics metrics(list_->font());
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 6;
    // The Kept column is not measured, so it keeps whatever width is left over.
    for (int column : {TimeColumn, KindColumn, ModelColumn, ChannelsColumn, ChangesColumn}) {
        QSet<QString> texts;
        // Times and summaries differ on nearly every row, so only the first 100 rows are measured.
        // The other columns repeat a few values, which the set measures once each.
        const bool eachDifferent = column == TimeColumn || column == ChangesColumn;
        const std::size_t count = eachDifferent ? std::min(entries_.size(), kRowsMeasured) : entries_.size();
        for (std::size_t i = 0; i < count; ++i) texts.insert(cellOf(entries_[i], column));
        // Starting from the header's hint keeps the title visible. The cap then cuts, for example,
        // a 520-pixel summary to 400.
        int width = list_->header()->sectionSizeHint(column);
        for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text) + padding);
        list_->setColumnWidth(column, std::min(width, kWidestColumn));
    }
}

std::vector<int> HistoryWindow::selectedEntries() const {
    std::vector<int> rows;
    // selectedRows gives one index per whole row. Sorting puts the newest entry first, so rows[0]
    // is the newer of two.
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void HistoryWindow::updateButtons() {
    const std::vector<int> rows = selectedEntries();
    const bool one = rows.size() == 1;
    // Open, Export and Changes Since need exactly one readable entry; Keep works on a damaged one
    // too.
    const bool readable = one && !entries_[static_cast<std::size_t>(rows[0])].damaged;
    cmdOpen_->setEnabled(readable);
    cmdExport_->setEnabled(readable && static_cast<bool>(actions_.exportPlan));
    cmdChanges_->setEnabled(readable && static_cast<bool>(actions_.editorImage));
    cmdKeep_->setEnabled(one);
    txtNote_->setEnabled(one);
    // The note field shows the selected entry's note, so Keep with the text unchanged keeps that
    // note. With no single selection the field keeps its old text but is disabled.
    if (one) txtNote_->setText(text(entries_[static_cast<std::size_t>(rows[0])].kept.note));
}

void HistoryWindow::showDetails() {
    const std::vector<int> rows = selectedEntries();
    if (rows.size() == 1) {
        const HistoryEntry& entry = entries_[static_cast<std::size_t>(rows[0])];
        std::string problem;
        const std::optional<ScannerImage> image = imageOf(entry, problem);
        details_->setPlainText(text(image ? configurationInfoPage(*image, entry.path.filename().string()) : problem));
        return;
    }
    if (rows.size() != 2) {
        details_->setPlainText(QStringLiteral("Select one entry to see its configuration, or two to compare them."));
        return;
    }
    // Newest first: the second row is the older side.
    const HistoryEntry& newer = entries_[static_cast<std::size_t>(rows[0])];
    const HistoryEntry& older = entries_[static_cast<std::size_t>(rows[1])];
    std::string problem;
    const std::optional<ScannerImage> a = imageOf(older, problem);
    // The newer entry is read only when the older one loaded, so problem names the first entry
    // that failed.
    const std::optional<ScannerImage> b = a ? imageOf(newer, problem) : std::nullopt;
    if (!a || !b) {
        details_->setPlainText(text(problem));
        return;
    }
    // Only the cell count commonSentCellCount gives for the pair is compared.
    const ImageComparison comparison = compareImages(*a, *b, commonSentCellCount(*a, *b));
    std::string page = "Comparing " + entryName(older) + " (" + older.path.filename().string() + ")\n     with " +
                       entryName(newer) + " (" + newer.path.filename().string() + ")\n\n";
    // When they match, only the count of cells compared is reported. Otherwise each differing
    // field gets one line, with both sides labelled by entry time.
    if (comparison.same()) {
        page += "The two entries hold the same configuration (" + std::to_string(comparison.comparedCells) +
                " cells compared).\n";
    } else {
        const std::string inOlder = "in " + older.time;
        const std::string inNewer = "in " + newer.time;
        for (const FieldDifference& difference : comparison.fields)
            page += fieldDifferenceLine(difference, inOlder, inNewer) + "\n";
    }
    details_->setPlainText(text(page));
}

void HistoryWindow::showChangesSinceSelected() {
    const std::vector<int> rows = selectedEntries();
    if (rows.size() != 1 || !actions_.editorImage) return;
    const HistoryEntry& entry = entries_[static_cast<std::size_t>(rows[0])];
    std::string problem;
    const std::optional<ScannerImage> image = imageOf(entry, problem);
    if (!image) {
        details_->setPlainText(text(problem));
        return;
    }
    // std::nullopt when the editor's configuration holds a value a write could not send.
    const std::optional<ScannerImage> editor = actions_.editorImage();
    if (!editor) {
        details_->setPlainText(QStringLiteral(
            "The editor's configuration cannot be compared: it holds a value a write could not send. "
            "Correct the field the main window marks, then try again."));
        return;
    }
    const std::vector<std::string> items = changeItems(*image, *editor);
    std::string page = "Changes in the editor since " + entryName(entry) + " (" + entry.path.filename().string() +
                       "):\n\n";
    // With no changes, only the summary line is shown, for an empty list.
    if (items.empty()) page += changeSummary(items) + "\n";
    for (const std::string& item : items) page += item + "\n";
    details_->setPlainText(text(page));
}

void HistoryWindow::openSelected() {
    const std::vector<int> rows = selectedEntries();
    if (rows.size() != 1 || !actions_.open) return;
    const HistoryEntry& entry = entries_[static_cast<std::size_t>(rows[0])];
    if (entry.damaged) return;
    // The path is copied because open and refresh replace entries_, which would leave entry
    // dangling.
    const std::filesystem::path file = entry.path;
    // Opening may keep the editor's unsaved edits as a new entry.
    if (actions_.open(file)) refresh(file);
}

void HistoryWindow::exportSelected() {
    const std::vector<int> rows = selectedEntries();
    if (rows.size() != 1 || !actions_.exportPlan) return;
    const HistoryEntry& entry = entries_[static_cast<std::size_t>(rows[0])];
    if (!entry.damaged) actions_.exportPlan(entry.path);
}

void HistoryWindow::keepSelected() {
    const std::vector<int> rows = selectedEntries();
    if (rows.size() != 1) return;
    const std::filesystem::path file = entries_[static_cast<std::size_t>(rows[0])].path;
    // On success the list is read again, so the Kept column shows the mark, and the same file
    // stays selected.
    const FileResult kept = markBackupKept(file, txtNote_->text().toStdString());
    if (!kept.ok) {
        details_->setPlainText(text(file.filename().string() + " could not be kept: " + kept.error));
        return;
    }
    refresh(file);
}

void HistoryWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only becoming the active window is of interest, not losing activation.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    std::error_code unknown;
    if (std::filesystem::last_write_time(folder_, unknown) == folderChanged_) return;
    const std::vector<int> rows = selectedEntries();
    // The first selected entry, the newest, stays selected after the list is read again.
    refresh(rows.empty() ? std::filesystem::path() : entries_[static_cast<std::size_t>(rows[0])].path);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is consumed so the tree view does not also act on it; a double click opens the
        // entry in the same way.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qzt
