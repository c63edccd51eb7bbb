#pragma once
// The About window: product picture or the contact lines of contact.txt,
// version, download address and legal notice. "OK" hides it; closing it
// unloads it (the main window loads it again, reading contact.txt again).
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace qzt {

class ToggleLabel;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 321;
    static constexpr int kClientHeight = 273;

    explicit frmAbout(QWidget* parent = nullptr);

    // Runs when the window is loaded: centres it and reads contact.txt from
    // the current directory. Returns why a contact.txt that is there was not
    // used, for the caller to tell; empty otherwise.
    std::string Form_Load();

public slots:
    void Command1_Click();
    void Label5_Click();

private:
    QLabel* Image1_ = nullptr;
    QLabel* lblContact_[3] = {};
    ToggleLabel* Label5_ = nullptr;
    QPushButton* Command1_ = nullptr;
};

}  // namespace qzt
