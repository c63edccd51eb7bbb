/*
 * Builds the About dialog with every widget at fixed coordinates. On load, it swaps the product
 * picture for three contact lines when the contact file in the current directory is read and
 * accepted. The constructor leaves the contact labels hidden, and Form_Load must run afterwards to
 * centre the window and choose between the picture and the contact lines. The download label opens
 * its own text as a web address, and OK only hides the dialog.
 */
#include "app/about_window.h"
#include "image/radio_models.h"

#include <QDir>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/external_launch.h"
#include "app/toggle_label.h"
#include "ui/window_font.h"
#include "files/contact_file.h"
#include "ui/window_placement.h"

namespace qzt {
namespace {

// The classic active title bar colour of the desktop the window was drawn for.
const QColor kTitleBarColour(0, 0, 128);

// Creates a plain-text label owned by parent and named so it can be looked up by object name;
// plain text keeps any markup characters from being interpreted.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(left, top, width, height);
    return l;
}

// Only the WindowText role changes, so the label's other colours keep following the dialog's
// palette.
void colour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About this Software"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    setFixedSize(kClientWidth, kClientHeight);

    Image1_ = label(this, "Image1", QString(), 72, 24, 169, 41);
    Image1_->setPixmap(QPixmap(QStringLiteral(":/icons/product.png")));
    Image1_->setAlignment(Qt::AlignCenter);
    // The three contact labels sit 18 pixels apart (tops 16, 34 and 52), over the area the picture
    // occupies, and stay hidden until Form_Load fills them.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("lblContact%1").arg(i + 1);
        lblContact_[i] = label(this, name.toLatin1().constData(), QStringLiteral("Contact%1").arg(i + 1),
                               32, 16 + 18 * i, 257, 17);
        lblContact_[i]->setAlignment(Qt::AlignCenter);
        lblContact_[i]->hide();
    }

    QLabel* name = label(this, "Label3", QStringLiteral("Varnell"), 32, 96, 249, 17);
    QLabel* version = label(this, "Label4", QStringLiteral("Version 1.2"), 96, 116, 121, 17);
    QLabel* products = label(this, "Label6", QString::fromStdString("Products: " + productList()), 32, 136, 249, 17);
    for (QLabel* l : {name, version, products}) {
        l->setAlignment(Qt::AlignCenter);
        colour(l, kTitleBarColour);
    }
    label(this, "Label1", QStringLiteral("Click to download the latest version of this software:"),
          16, 168, 281, 17);

    Label5_ = new ToggleLabel(QString::fromLatin1(kDownloadAddress), this);
    Label5_->setObjectName(QStringLiteral("Label5"));
    Label5_->setTextFormat(Qt::PlainText);
    Label5_->setGeometry(16, 184, 289, 17);
    QFont link = Label5_->font();
    link.setBold(true);
    link.setUnderline(true);
    Label5_->setFont(link);
    // The link takes the palette's highlight colour, read from the dialog at construction.
    colour(Label5_, palette().color(QPalette::Highlight));
    Label5_->setCursor(Qt::PointingHandCursor);
    connect(Label5_, &ToggleLabel::clicked, this, &frmAbout::Label5_Click);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(14, 207, 294, 2);

    QLabel* notice = label(this, "Label2",
                           QStringLiteral("Copyright Varnell. All rights reserved.\n"
                                          "Use at your own risk."),
                           16, 224, 190, 31);
    notice->setWordWrap(true);

    Command1_ = new QPushButton(QStringLiteral("OK"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setGeometry(232, 224, 57, 31);
    Command1_->setDefault(true);
    // Default makes Enter press OK; the focus request is made before the dialog is shown.
    Command1_->setFocus();
    connect(Command1_, &QPushButton::clicked, this, &frmAbout::Command1_Click);
}

std::string frmAbout::Form_Load() {
    centreOnScreen(*this);
    // The current directory at this moment, as the contact lines are looked up.
    const Result<std::optional<ContactLines>> read = readContactFile(
        std::filesystem::path(QDir::currentPath().toStdString()) / kContactFileName);
    // With no contact lines, or with lines that contactLinesReplacePicture rejects, the picture
    // stays and read.error goes back to the caller.
    if (!read.value || !contactLinesReplacePicture(*read.value)) return read.error;
    Image1_->hide();
    // Entries 0, 1 and 2 of the contact lines fill the three labels in order.
    for (size_t i = 0; i < 3; ++i) {
        lblContact_[i]->setText(QString::fromStdString((*read.value)[i]));
        lblContact_[i]->show();
    }
    return {};
}

// Hiding is not closing, so WA_DeleteOnClose does not delete the dialog on OK.
void frmAbout::Command1_Click() { hide(); }

// The label's current text is the address opened, so changing that text changes the target.
void frmAbout::Label5_Click() { startLaunch(webLaunch(Label5_->text())); }

}  // namespace qzt
