#include "app/entry_field.h"

#include <algorithm>

namespace qzt {

EntryField::EntryField(int typingLimit, QWidget* parent)
    : QLineEdit(parent), typingLimit_(typingLimit) {
    setMaxLength(typingLimit_);
    // Once a long text is shortened by the user the limit closes in on it again.
    connect(this, &QLineEdit::textChanged, this, [this] { followLength(); });
}

void EntryField::setFieldText(const QString& text) {
    setMaxLength(std::max(typingLimit_, static_cast<int>(text.size())));
    setText(text);
    followLength();
}

void EntryField::followLength() {
    const int wanted = std::max(typingLimit_, static_cast<int>(text().size()));
    if (maxLength() != wanted) setMaxLength(wanted);
}

}  // namespace qzt
