#pragma once
// Typing in the tone list: "67" finds " 67.0", "d023" or "D-0" finds "D-023".
// The list's own search matches from the first character, so the blank before
// a two-digit tone hid it, and every key picked (and assigned) a tone. Here
// the typed characters only show the match; it is picked once the typing
// pauses, or at Enter or when the focus leaves, so one tone is assigned.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAbstractItemView;
class QComboBox;

namespace qzt {

class ToneTypeAhead : public QObject {
    Q_OBJECT
public:
    explicit ToneTypeAhead(QComboBox* box);

    // Types into the box's dropped list as well; given the list once the box
    // has made it (a box makes it when it first drops).
    void watchList(QAbstractItemView* list);

signals:
    // The user chose the box's current item, as a pick from the list would.
    void picked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first item the typed text finds, -1 for none.
    int find(const QString& typed) const;
    int findTyping(const QString& key);
    void pickNow();

    QComboBox* box_;
    QString typed_;
    QElapsedTimer sinceKey_;
    QTimer pause_;
};

}  // namespace qzt
