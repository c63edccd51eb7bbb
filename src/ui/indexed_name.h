#pragma once
// The object name of a member of a control group: the group's name with the
// index in parentheses, "mnuSerialConfig(1)", the same in every window.
#include <QString>

namespace qzt {

inline QString indexedName(const char* group, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(index);
}

}  // namespace qzt
