#pragma once
// The line at the foot of the main window. Where the whole line does not fit
// the width it has, it shows its shorter form (what was done), cut with "..."
// at its end if need be, rather than widen the window; the tooltip keeps it whole.
#include <QLabel>

namespace qzt {

class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void setLine(const QString& line, const QString& tip, const QString& shorter = QString());
    const QString& line() const { return line_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString line_;
    QString shorter_;
    int lineWidth_ = -1;  // line_'s width in the font, once measured
};

}  // namespace qzt
