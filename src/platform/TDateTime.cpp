/*
 * Converts between calendar dates and day counts held as a double, whole days below the point and
 * the time of day above it. Both time conversions go through the date ones, so they share one
 * epoch and one year limit.
 */
#include "TDateTime.h"
#include <cmath>

namespace ZvDate {
namespace {
// Julian day of 30 December 1899, day 0 of the stored form.
constexpr qint64 kEpochJulianDay = 2415019;
constexpr double kMsPerDay = 86400000.0;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    out = FromQDate(QDate(year, month, day));
    return true;
}

QDate ToQDate(TDateTime d)
{
    if (!std::isfinite(d))
        return {};
    const QDate q = QDate::fromJulianDay(kEpochJulianDay + qint64(std::floor(d)));
    return (q.year() >= 1 && q.year() <= 9999) ? q : QDate();
}

TDateTime FromQDate(const QDate& d)
{
    return d.isValid() ? double(d.toJulianDay() - kEpochJulianDay) : 0.0;
}

QDateTime ToQDateTime(TDateTime d)
{
    const QDate date = ToQDate(d);
    if (!date.isValid())
        return {};
    // Flooring keeps the time positive before the epoch: -1.25 is day -2, 28 December 1899, at
    // 0.75, which is 18:00.
    const double frac = d - std::floor(d);
    const int ms = int(std::lround(frac * kMsPerDay));
    return QDateTime(date, QTime(0, 0), Qt::UTC).addMSecs(ms);  // no time zone shifts
}

TDateTime FromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0.0;
    const QTime t = dt.time();
    return FromQDate(dt.date()) + t.msecsSinceStartOfDay() / kMsPerDay;
}

}
