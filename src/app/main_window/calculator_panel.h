#pragma once
// The Channel-Frequency Calculator: a channel number and a frequency in the
// selected band. The field the user moves into shows what the other one
// converts to; the band is the document's.
#include <QObject>

class QGroupBox;
class QLabel;
class QWidget;

namespace qzt {

class EditorDocument;
class EntryField;

class CalculatorPanel : public QObject {
    Q_OBJECT
public:
    // Builds its frame, "Frame3", into client.
    CalculatorPanel(const EditorDocument& document, QWidget* client);

    QGroupBox* frame() const { return frame_; }
    EntryField* channelField() const { return channel_; }
    EntryField* frequencyField() const { return frequency_; }

    // The user moved into the field (the window's mebChannelNumber_GotFocus
    // and mebFrequency_GotFocus).
    void channelGotFocus();
    void frequencyGotFocus();

private:
    const EditorDocument& document_;
    QGroupBox* frame_ = nullptr;
    QLabel* channelLabel_ = nullptr;
    EntryField* channel_ = nullptr;
    QLabel* frequencyLabel_ = nullptr;
    EntryField* frequency_ = nullptr;
};

}  // namespace qzt
