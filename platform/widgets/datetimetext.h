#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

// A moment as the user's regional settings write it: the short date, a space and the long
// time; at exactly midnight (to the millisecond) the date alone.
QString dateTimeText(const QDateTime &moment, const QLocale &locale = QLocale::system());

} // namespace platform
