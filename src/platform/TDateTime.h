#pragma once
// Date values as the program stores and passes them: days since 30 December 1899,
// with the time of day as the fraction. 0 is that day and often stands for "no date".
#include <QDate>
#include <QDateTime>

using TDateTime = double;

namespace ZvDate {

// The day value of a calendar date; false when the date does not exist
// (years 1 to 9999 only).
bool TryEncodeDate(int year, int month, int day, TDateTime& out);

// The calendar date of a value (its whole days), invalid outside years 1 to 9999.
QDate ToQDate(TDateTime d);
TDateTime FromQDate(const QDate& d);

QDateTime ToQDateTime(TDateTime d);
TDateTime FromQDateTime(const QDateTime& dt);

}
