#pragma once
// The Channel List (add and delete channel numbers) and the CTCSS-DCS
// Programming (a tone per channel number) over the document's channels.
#include <QObject>

#include "image/configuration_model.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace qzt {

class CaptionButton;
class EditorDocument;
class Teller;

class ChannelListPanel : public QObject, private ConfigurationListener {
    Q_OBJECT
public:
    // Builds its two frames into client.
    ChannelListPanel(EditorDocument& document, Teller& teller, QWidget* client);
    ~ChannelListPanel() override;

    QComboBox* channelList() const { return channelList_; }
    CaptionButton* addChannelButton() const { return addChannel_; }
    CaptionButton* deleteChannelButton() const { return deleteChannel_; }
    QComboBox* channelSelection() const { return channelSelection_; }
    QComboBox* toneSelection() const { return toneSelection_; }

    // The channel number typed into the list's field joins the list.
    void addChannel();
    // The item picked from the list leaves it; a typed number names none.
    void deleteChannel();
    // The tone picked becomes the selected channel number's.
    void assignTone();
    // Channel Selection shows channel number n, as a pick of the user's would.
    void selectChannel(int number);
    // The tone list, from the tone table, nothing picked.
    void fillTones();
    // Nothing selected in the lists, as an encoding of the editor leaves them.
    void clearSelections();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configurationChanged(const ConfigurationChange& change) override;
    void showWholeList();
    void dropChannelListSelection();
    void describeForAssistiveTechnology();

    EditorDocument& document_;
    Teller& teller_;
    QGroupBox* listFrame_ = nullptr;
    QComboBox* channelList_ = nullptr;
    CaptionButton* addChannel_ = nullptr;
    CaptionButton* deleteChannel_ = nullptr;
    QGroupBox* toneFrame_ = nullptr;
    QLabel* channelSelectionLabel_ = nullptr;
    QComboBox* channelSelection_ = nullptr;
    QLabel* toneSelectionLabel_ = nullptr;
    QComboBox* toneSelection_ = nullptr;
};

}  // namespace qzt
