#pragma once
// A single-line field whose length limit applies to typing only. Texts the
// program computes (a calculator result of five digits, a squelch of 16)
// are shown in full instead of being cut at the limit.
#include <QLineEdit>

namespace qzt {

class EntryField : public QLineEdit {
    Q_OBJECT
public:
    EntryField(int typingLimit, QWidget* parent);
    int typingLimit() const { return typingLimit_; }
    // Use instead of setText for program-made texts.
    void setFieldText(const QString& text);

private:
    void followLength();
    int typingLimit_;
};

}  // namespace qzt
