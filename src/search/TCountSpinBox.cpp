#include "TCountSpinBox.h"
#include <algorithm>

TCountSpinBox::TCountSpinBox(int minimum, int maximum, int fallback, QWidget* parent)
    : QSpinBox(parent), m_fallback(fallback)
{
    setRange(minimum, maximum);
    setValue(fallback);
}

int TCountSpinBox::CountOf(const QString& text) const
{
    QString digits = text.trimmed();
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits.remove(0, 1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return m_fallback;
    if (negative)
        return minimum();
    // More digits than an int holds is still a number past the top.
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? std::clamp(n, minimum(), maximum()) : maximum();
}

QValidator::State TCountSpinBox::validate(QString&, int&) const
{
    // Every text is taken while typing; leaving the field shows the value it stands for.
    return QValidator::Acceptable;
}

int TCountSpinBox::valueFromText(const QString& text) const
{
    return CountOf(text);
}
