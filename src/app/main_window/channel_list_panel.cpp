#include "app/main_window/channel_list_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStringList>
#include <functional>

#include "app/main_window/caption_button.h"
#include "app/channel_rows.h"
#include "app/main_window/form_controls.h"
#include "app/main_window/tone_items_model.h"
#include "app/main_window/tone_type_ahead.h"
#include "image/editor_checks.h"
#include "image/editor_document.h"
#include "image/tone_table.h"
#include "plan/channel_list_edit.h"

namespace qzt {
namespace {

// Drops a list of twelve rows below the box instead of the style's own popup,
// which grows as tall as the screen for 2400 items.
class ListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* listPopupStyle(QWidget* owner) {
    auto* style = owner->findChild<ListPopupStyle*>();
    if (!style) {
        style = new ListPopupStyle;
        style->setParent(owner);
    }
    return style;
}

// A box of the form: the size the form gives it, whatever its items, and a
// list of twelve rows at least popupWidth wide. The list and the style that
// drops it are set up when it first drops, not with the window: each box
// would cost the start a list view.
class FormComboBox : public QComboBox {
public:
    FormComboBox(QWidget* parent, int popupWidth) : QComboBox(parent), popupWidth_(popupWidth) {}

    // What else wants the list once it is made (the tone list's type-ahead).
    void whenListDrops(std::function<void(QAbstractItemView*)> then) { listDrops_ = std::move(then); }

    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }
    void showPopup() override {
        QStyle* listStyle = listPopupStyle(window());
        if (style() != listStyle) setStyle(listStyle);
        view()->setMinimumWidth(popupWidth_);
        if (listDrops_) listDrops_(view());
        QComboBox::showPopup();
    }

private:
    int popupWidth_;
    std::function<void(QAbstractItemView*)> listDrops_;
};

FormComboBox* combo(QWidget* parent, const QString& name, const QString& tip, bool editable, int left, int top,
                    int popupWidth) {
    auto* c = place(new FormComboBox(parent, popupWidth), name, left, top, 97, 21);
    c->setToolTip(tip);
    // The wheel does not take the focus: turned over a box on the way
    // elsewhere it must not change a selection or assign a tone.
    c->setFocusPolicy(Qt::StrongFocus);
    c->setMaxVisibleItems(12);
    QPalette white = c->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    white.setColor(QPalette::ButtonText, Qt::black);
    c->setPalette(white);
    if (editable) {
        // Its own field makes the box editable, as setEditable would, without
        // making the list before it drops.
        auto* field = new QLineEdit(c);
        field->setPalette(white);
        c->setLineEdit(field);
        c->setInsertPolicy(QComboBox::NoInsert);  // items come only from Add Channel
        c->setCompleter(nullptr);                 // the typed text stays what was typed
    }
    return c;
}

QStringList toQStrings(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts) list << QString::fromStdString(text);
    return list;
}

// Item text of cmbChannel for channel number n: "0001" + 3 blanks + the tone
// as the tone table writes it.
QString toneItemText(int channelNumber, int toneCode) {
    return QStringLiteral("%1   %2")
        .arg(channelNumber, 4, 10, QLatin1Char('0'))
        .arg(QString::fromStdString(toneTable()[static_cast<size_t>(toneCode)]));
}

// Replaces all items at once, with no item selected and no signal per item.
void refill(QComboBox* box, const QStringList& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

void clearSelection(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

}  // namespace

ChannelListPanel::ChannelListPanel(EditorDocument& document, Teller& teller, QWidget* client)
    : QObject(client), document_(document), teller_(teller) {
    listFrame_ = place(new QGroupBox("Channel List", client), "Frame1", 32, 176, 209, 137);
    channelList_ = combo(listFrame_, "cmbChannelList", "Select or Type 4 Digit Channel Number here", true, 16, 32, 97);
    addChannel_ = button(listFrame_, "cmdAddChannel", "Add Channel", "Type in Channel Number then click to add Channel",
                         128, 32);
    deleteChannel_ = button(listFrame_, "cmdDeleteChannel", "Delete Channel",
                            "Select Channel to Delete from List then Click", 128, 80);

    toneFrame_ = place(new QGroupBox("CTCSS-DCS Programming", client), "Frame2", 272, 160, 185, 153);
    channelSelectionLabel_ = label(toneFrame_, "Label9", "Channel Selection", 16, 24, 113, 17);
    channelSelection_ = combo(toneFrame_, "cmbChannel", "Select Channel from this box", false, 16, 40, 130);
    toneSelectionLabel_ = label(toneFrame_, "Label10", "CTCSS - DCS Tone Selection", 16, 88, 153, 17);
    toneSelection_ = combo(toneFrame_, "cmbCTCSS", "Select CTCSS/DCS from this box", false, 16, 104, 97);

    // Typing into the channel list's field leaves no item selected, so Delete
    // Channel never removes an item the user no longer sees. The box itself
    // would choose the item matching the typed text when the field loses the
    // focus (a click on Delete Channel) or takes Return: only a pick from the
    // list chooses an item here.
    connect(channelList_->lineEdit(), &QLineEdit::textEdited, this, [this] { dropChannelListSelection(); });
    disconnect(channelList_->lineEdit(), &QLineEdit::editingFinished, channelList_, nullptr);
    disconnect(channelList_->lineEdit(), &QLineEdit::returnPressed, channelList_, nullptr);
    for (QComboBox* box : {channelList_, channelSelection_, toneSelection_}) box->installEventFilter(this);

    describeForAssistiveTechnology();
    document_.addListener(this);
}

ChannelListPanel::~ChannelListPanel() { document_.removeListener(this); }

void ChannelListPanel::describeForAssistiveTechnology() {
    const std::pair<QWidget*, const char*> names[] = {
        {channelList_, "Channel List"},
        {addChannel_, "Add Channel"},
        {deleteChannel_, "Delete Channel"},
        {channelSelection_, "Channel Selection"},
        {toneSelection_, "CTCSS - DCS Tone Selection"},
    };
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromLatin1(name));
    // The channel list's text field speaks for its box.
    channelList_->lineEdit()->setAccessibleName(channelList_->accessibleName());
    channelSelectionLabel_->setBuddy(channelSelection_);
    toneSelectionLabel_->setBuddy(toneSelection_);

    auto* typeAhead = new ToneTypeAhead(toneSelection_);
    static_cast<FormComboBox*>(toneSelection_)->whenListDrops([typeAhead](QAbstractItemView* list) {
        typeAhead->watchList(list);
    });
    connect(typeAhead, &ToneTypeAhead::picked, this, &ChannelListPanel::assignTone);
}

bool ChannelListPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the box the user is working in follows the wheel.
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ChannelListPanel::configurationChanged(const ConfigurationChange& change) {
    const Configuration& c = document_.configuration();
    switch (change.kind) {
    case ConfigurationChange::Kind::ChannelAdded: {
        const QSignalBlocker quiet(channelList_);
        channelList_->insertItem(change.index, QString::fromStdString(c.channels[static_cast<size_t>(change.index)]));
        break;
    }
    case ConfigurationChange::Kind::ChannelDeleted: {
        const QSignalBlocker quiet(channelList_);
        channelList_->removeItem(change.index);
        break;
    }
    case ConfigurationChange::Kind::Tone:
        channelSelection_->setItemText(change.index,
                                       toneItemText(change.index, c.tones[static_cast<size_t>(change.index)]));
        break;
    case ConfigurationChange::Kind::Whole:
        showWholeList();
        break;
    default:
        break;
    }
}

void ChannelListPanel::showWholeList() {
    refill(channelList_, toQStrings(document_.configuration().channels));
    // Texts are made when the list shows them, from the model as it is then.
    ToneItemsModel::fill(channelSelection_, kChannelNumbers, [this](int n) {
        return toneItemText(n, document_.configuration().tones[static_cast<size_t>(n)]);
    });
}

void ChannelListPanel::fillTones() {
    QStringList tones;
    for (const auto& tone : toneTable()) tones << QString::fromStdString(tone);
    refill(toneSelection_, tones);
}

void ChannelListPanel::clearSelections() {
    clearSelection(channelList_);
    clearSelection(channelSelection_);
}

void ChannelListPanel::dropChannelListSelection() {
    if (channelList_->currentIndex() < 0) return;
    QLineEdit* edit = channelList_->lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(channelList_);
    channelList_->setCurrentIndex(-1);
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

void ChannelListPanel::addChannel() {
    const std::string typed = channelList_->currentText().toStdString();
    switch (checkChannelToAdd(typed)) {
    case AddChannelCheck::Empty:
        return;
    case AddChannelCheck::Invalid:
        clearSelection(channelList_);
        showInvalidEntry(teller_);
        channelList_->setFocus();
        return;
    case AddChannelCheck::Accept:
        break;
    }
    if (!ChannelListEdit(document_).append(typed)) return;  // full: silently ignored
    clearSelection(channelList_);
    channelList_->setFocus();
}

void ChannelListPanel::deleteChannel() {
    if (channelList_->currentText().isEmpty()) return;
    const int selected = channelList_->currentIndex();
    if (selected < 0) return;  // a typed number names no item
    document_.deleteChannel(selected);
    clearSelection(channelList_);
}

void ChannelListPanel::assignTone() {
    const int n = channelSelection_->currentIndex();
    if (n < 0) return;
    // The tone box lists the tone table: its index is the tone code.
    document_.setTone(n, toneSelection_->currentIndex());
    channelSelection_->setCurrentIndex(n);
}

void ChannelListPanel::selectChannel(int number) {
    if (number < 0 || number >= channelSelection_->count()) return;
    channelSelection_->setCurrentIndex(number);
}

}  // namespace qzt
