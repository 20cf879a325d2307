#pragma once
// The clock reading plans take "today" and "now" from (TReadingPlan::Now), so that every
// view marks the same day as today. The system clock answers unless the run provides
// another: a test that fixes the day. The program's wiring leaves it out on purpose, so
// what a test provides reaches the program it starts.
#include <QDateTime>

class IReadingPlanClock {
public:
    virtual ~IReadingPlanClock() = default;
    virtual QDateTime Now() const = 0;
};
