#pragma once
// A reading-plan clock stopped at a moment the test chooses (and may move on), provided
// for the current test while it lives.
#include <utility>
#include <QDateTime>
#include "IReadingPlanClock.h"
#include "zvAppContext.h"

namespace ZvTest {
class TTestPlanClock final : public IReadingPlanClock {
public:
    explicit TTestPlanClock(QDateTime now) : At(std::move(now)), m_provided(this) {}
    QDateTime Now() const override { return At; }
    QDateTime At;

private:
    TProvided<IReadingPlanClock> m_provided;
};
}
