#pragma once
// The line at the foot of the main window. Its text is cut with "..." to the
// width it has rather than widen the window; the tooltip keeps it whole.
#include <QLabel>

namespace qzt {

class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void setLine(const QString& line, const QString& tip);
    const QString& line() const { return line_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString line_;
};

}  // namespace qzt
