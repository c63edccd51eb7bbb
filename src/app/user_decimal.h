#pragma once
// The user's decimal separator, which typed and pasted numbers may use
// besides the full stop ("155,5" from a decimal-comma spreadsheet).
#include <QLocale>

namespace qzt {

inline char userDecimal() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}

}  // namespace qzt
