#include "app/main_window/unsaved_backup_bar.h"

#include <QAccessible>
#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qzt {
namespace {

QString keptAt(const std::string& stamp) {
    const QDateTime kept = QDateTime::fromString(QString::fromStdString(stamp), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!kept.isValid()) return QString::fromStdString(stamp);
    return kept.toString(QStringLiteral("'on' yyyy-MM-dd 'at' HH:mm:ss"));
}

}  // namespace

UnsavedBackupBar::UnsavedBackupBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("barUnsavedBackup"));
    // Part of the window, not a tool bar the user arranges or hides.
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::BottomToolBarArea);
    toggleViewAction()->setVisible(false);
    setAccessibleName(QStringLiteral("Unsaved changes from the last session"));

    // The buttons on a row of their own under the text: side by side they
    // would widen the window past its client area.
    auto* content = new QWidget(this);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(8, 2, 8, 4);
    rows->setSpacing(4);
    text_ = new QLabel(content);
    text_->setObjectName(QStringLiteral("lblUnsavedBackup"));
    text_->setTextFormat(Qt::PlainText);
    rows->addWidget(text_);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    rows->addLayout(buttons_);
    // Alt+O opens the Operations menu: the mnemonics take other letters.
    open_ = new QPushButton(QStringLiteral("O&pen"), content);
    open_->setObjectName(QStringLiteral("cmdOpenUnsavedBackup"));
    dismiss_ = new QPushButton(QStringLiteral("&Dismiss"), content);
    dismiss_->setObjectName(QStringLiteral("cmdDismissUnsavedBackup"));
    dismiss_->setToolTip(QStringLiteral("The backup stays in File > Open Backup..."));
    for (QPushButton* button : {open_, dismiss_}) {
        button->setAutoDefault(false);
        buttons_->addWidget(button);
    }
    addWidget(content);
    connect(open_, &QPushButton::clicked, this, &UnsavedBackupBar::openChosen);
    connect(dismiss_, &QPushButton::clicked, this, &UnsavedBackupBar::dismissChosen);
}

void UnsavedBackupBar::offer(const std::filesystem::path& backup, const std::string& stamp,
                             std::optional<int> earlierOfLastSession) {
    backup_ = backup;
    QString text;
    if (earlierOfLastSession) {
        const int earlier = *earlierOfLastSession;
        text = QStringLiteral("Unsaved changes from the last session were kept\n") + keptAt(stamp);
        if (earlier > 0)
            text += QStringLiteral(" (and %1 earlier unsaved backup%2)").arg(earlier).arg(earlier > 1 ? "s" : "");
        setAccessibleName(QStringLiteral("Unsaved changes from the last session"));
    } else {
        // Which session left it is not known: its date says how old it is.
        text = QStringLiteral("Unsaved changes were kept in a backup\n") + keptAt(stamp);
        setAccessibleName(QStringLiteral("Unsaved changes kept in a backup"));
    }
    text_->setText(text + QLatin1Char('.'));
    const QString file = QString::fromStdString(backup.string());
    text_->setToolTip(file);
    open_->setToolTip(QStringLiteral("Opens ") + file + QStringLiteral(" as File > Open Backup... would"));
    setAccessibleDescription(text_->text());
}

void UnsavedBackupBar::followInFocusOrder(QWidget* last) {
    for (int i = 0; i < buttons_->count(); ++i) {
        QWidget* button = buttons_->itemAt(i)->widget();
        if (button == nullptr) continue;
        setTabOrder(last, button);
        last = button;
    }
}

void UnsavedBackupBar::showEvent(QShowEvent* event) {
    QToolBar::showEvent(event);
    // Read out as it comes, as an alert is.
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

QPushButton* UnsavedBackupBar::addChoice(QAction* action, const QString& caption) {
    auto* button = new QPushButton(caption.isEmpty() ? action->text() : caption, open_->parentWidget());
    button->setAutoDefault(false);
    button->setToolTip(action->toolTip());
    buttons_->insertWidget(buttons_->indexOf(dismiss_), button);
    // Last among its siblings again, so a screen reader meets the buttons in
    // the order they are shown.
    dismiss_->raise();
    connect(button, &QPushButton::clicked, this, [this, action] {
        action->trigger();
        emit choiceMade();
    });
    return button;
}

void UnsavedBackupBar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    if (event->size().height() != event->oldSize().height()) emit heightChanged(event->size().height());
}

}  // namespace qzt
