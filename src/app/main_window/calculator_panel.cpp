/*
 * Builds the calculator's group box with two labelled entry fields. When either field takes the
 * focus, it is filled from the other field's text, converted through the channel math against the
 * document's band base. The panel keeps a reference to the document rather than a copy, so each
 * conversion uses the band base current at that moment. An empty source field clears the target
 * instead of converting.
 */
#include "app/main_window/calculator_panel.h"

#include <QGroupBox>
#include <QLabel>

#include "app/entry_field.h"
#include "app/main_window/form_controls.h"
#include "image/channel_math.h"
#include "image/editor_document.h"

namespace qzt {

CalculatorPanel::CalculatorPanel(const EditorDocument& document, QWidget* client)
    : QObject(client), document_(document) {
    frame_ = place(new QGroupBox(QStringLiteral("Channel-Frequency Calculator"), client), QStringLiteral("Frame3"), 272,
                   328, 185, 105);
    channelLabel_ = label(frame_, QStringLiteral("Label6"), QStringLiteral("Channel Number"), 8, 32, 89, 17);
    channel_ = field(frame_, QStringLiteral("mebChannelNumber"), 4, QString(), 112, 32, 57, 17);
    frequencyLabel_ = label(frame_, QStringLiteral("Label7"), QStringLiteral("Frequency (mHz)"), 8, 64, 89, 17);
    frequency_ = field(frame_, QStringLiteral("mebFrequency"), 8, QString(), 112, 64, 57, 17);
    // A screen reader reads the label with its field, and knows whose fields they are.
    channel_->setAccessibleName(QStringLiteral("Calculator: Channel Number"));
    frequency_->setAccessibleName(QStringLiteral("Calculator: Frequency (MHz)"));
    channelLabel_->setBuddy(channel_);
    frequencyLabel_->setBuddy(frequency_);
}

// Runs when the channel field gains focus and overwrites its content with the frequency's
// conversion, so anything typed there earlier is replaced.
void CalculatorPanel::channelGotFocus() {
    const QString typed = frequency_->text();
    channel_->setFieldText(typed.isEmpty() ? QString()
                                           : QString::fromStdString(
                                                 channelForFrequency(typed.toStdString(), document_.bandBase())));
}

void CalculatorPanel::frequencyGotFocus() {
    const QString typed = channel_->text();
    frequency_->setFieldText(typed.isEmpty() ? QString()
                                             : QString::fromStdString(
                                                   frequencyForChannel(typed.toStdString(), document_.bandBase())));
}

}  // namespace qzt
