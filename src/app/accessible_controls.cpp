/*
 * Installs one accessibility factory for the application. It gives toggles, the channel grid,
 * announced labels, the Channel Table window and named combo boxes their own interfaces, and
 * leaves every other class to Qt. Qt asks the factory by class name, and a null answer falls back
 * to Qt's default interface. AnnouncedLabel sends show and alert events each time new text is
 * shown, and announceToggled reports a toggle's new state and value.
 */
#include "app/accessible_controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include "app/channel_table/accessible_channel_grid.h"
#include "app/toggle_label.h"

namespace qzt {
namespace {

// A combo box named by its accessible name; its current item is its value.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // An editable box reports the text being typed rather than the selected item.
        if (kind == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // Expanded follows whether the popup list is on screen.
        state.expanded = box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        // Both actions open the popup, so a request to press the box gives the list rather than
        // nothing.
        if (name == showMenuAction() || name == pressAction()) box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(object()); }
};

// A YES/NO toggle as a check box: checked for YES, switched by its action.
class ToggleAccessible : public QAccessibleWidget {
public:
    explicit ToggleAccessible(ToggleLabel* toggle) : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return toggle()->text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // Any text other than YES counts as unchecked.
        state.checked = toggle()->text() == QLatin1String("YES");
        return state;
    }
    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    void doAction(const QString& name) override {
        // Switches through toggleByUser rather than by setting the text directly.
        if (name == toggleAction() || name == pressAction()) toggle()->toggleByUser();
    }

private:
    ToggleLabel* toggle() const { return static_cast<ToggleLabel*>(object()); }
};

// Read out as soon as it shows: an alert to the screen reader.
class AnnouncedLabelAccessible : public QAccessibleWidget {
public:
    explicit AnnouncedLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text kind) const override {
        // The alert's name is the label text itself, so the message is what gets spoken.
        if (kind == QAccessible::Name) return static_cast<QLabel*>(object())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* controlInterface(const QString& className, QObject* object) {
    // Class names are compared with their namespace, as Qt's meta-object system reports them.
    if (className == QLatin1String("qzt::ToggleLabel")) return new ToggleAccessible(static_cast<ToggleLabel*>(object));
    // The Channel Table: a frame with its title, as the main window is.
    if (className == QLatin1String("qzt::ChannelTableWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    // Only the view named tblChannels gets the grid interface; other table views keep Qt's.
    if (className == QLatin1String("QTableView") && object->objectName() == QLatin1String("tblChannels"))
        return channelGridInterface(static_cast<QTableView*>(object));
    if (className == QLatin1String("qzt::AnnouncedLabel"))
        return new AnnouncedLabelAccessible(static_cast<QLabel*>(object));
    // Only boxes given a name of their own; others keep Qt's behaviour.
    if (className == QLatin1String("QComboBox")) {
        auto* box = static_cast<QComboBox*>(object);
        if (!box->accessibleName().isEmpty()) return new NamedComboBox(box);
    }
    return nullptr;
}

}  // namespace

void installAccessibleControls() {
    // The function-local static runs installFactory only on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    (void)installed;
}

void AnnouncedLabel::announce(const QString& text) {
    // Unchanged text is neither set again nor announced again.
    if (text == this->text()) return;
    setText(text);
    // A hidden label only keeps the text; showEvent announces it when the label appears.
    if (isVisible()) sendShown();
}

void AnnouncedLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    sendShown();
}

// A screen reader speaks an alert when it shows; a new text is shown anew.
void AnnouncedLabel::sendShown() {
    // The announced signal fires only after both events have gone out, carrying the text just
    // handed over.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit announced(text());
}

void announceToggled(QWidget* toggle) {
    // Only the checked flag is marked as changed; toggle must be a QLabel, because its text
    // becomes the reported value.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent state(toggle, checked);
    QAccessible::updateAccessibility(&state);
    QAccessibleValueChangeEvent value(toggle, static_cast<QLabel*>(toggle)->text());
    QAccessible::updateAccessibility(&value);
}

}  // namespace qzt
