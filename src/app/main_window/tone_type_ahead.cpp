#include "app/main_window/tone_type_ahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace qzt {
namespace {

// What a user would type for an item: no blanks or dashes, any case.
QString typedForm(const QString& text) {
    QString form;
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('-')) form += c.toLower();
    return form;
}

bool isSearchKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers others = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier || key.text().isEmpty()) return false;
    const QChar c = key.text().at(0);
    return c.isPrint() && !c.isSpace();  // Space opens the list, as before
}

}  // namespace

ToneTypeAhead::ToneTypeAhead(QComboBox* box) : QObject(box), box_(box) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, [this] {
        typed_.clear();
        emit picked();
    });
    box_->installEventFilter(this);
}

void ToneTypeAhead::watchList(QAbstractItemView* list) { list->installEventFilter(this); }

int ToneTypeAhead::find(const QString& typed) const {
    const QString wanted = typedForm(typed);
    if (wanted.isEmpty()) return -1;
    for (int i = 0; i < box_->count(); ++i)
        if (typedForm(box_->itemText(i)).startsWith(wanted)) return i;
    return -1;
}

int ToneTypeAhead::findTyping(const QString& key) {
    if (!sinceKey_.isValid() || sinceKey_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
    sinceKey_.start();
    typed_ += key;
    int found = find(typed_);
    if (found < 0) {  // a new start, as a list's own search does
        typed_ = key;
        found = find(typed_);
    }
    return found;
}

void ToneTypeAhead::pickNow() {
    typed_.clear();  // what comes next is a new search
    if (!pause_.isActive()) return;
    pause_.stop();
    emit picked();
}

bool ToneTypeAhead::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == box_) pickNow();
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == box_ && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && pause_.isActive()) {
        pickNow();
        return true;
    }
    if (!isSearchKey(key)) {
        if (watched == box_) pickNow();  // arrows and the like pick as they always did
        return QObject::eventFilter(watched, event);
    }
    const int found = findTyping(key.text());
    if (found < 0) return true;
    if (watched == box_) {
        box_->setCurrentIndex(found);
        pause_.start(QApplication::keyboardInputInterval());
    } else {
        // In the open list the match is only shown; Enter or a click picks it.
        box_->view()->setCurrentIndex(box_->model()->index(found, box_->modelColumn(), box_->rootModelIndex()));
    }
    return true;
}

}  // namespace qzt
