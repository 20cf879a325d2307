#pragma once
// A number field for small counts (the length of the search history) that takes whatever
// is typed and makes sense of it, instead of refusing keys: a number past the top becomes
// the top ("150" gives 99, not a field stuck at "15"), one under the bottom becomes the
// bottom once the field is left ("2" gives 3, not the old value), and text that is no
// whole number becomes the default.
#include <QSpinBox>

class TCountSpinBox : public QSpinBox {
public:
    TCountSpinBox(int minimum, int maximum, int fallback, QWidget* parent = nullptr);

    // The value a text stands for, within the range; the fallback for no whole number.
    int CountOf(const QString& text) const;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;

private:
    int m_fallback;
};
