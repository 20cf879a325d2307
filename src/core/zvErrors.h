#pragma once
// The program's exceptions. Every failure the program reports carries a message
// text; subclasses exist where callers need to tell failures apart.
#include <stdexcept>
#include <QString>

class EZvError : public std::runtime_error {
public:
    explicit EZvError(const QString& message);
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// An index outside a table, a value outside its type, a packed field out of range.
class ERangeError : public EZvError {
public:
    ERangeError() : EZvError(QStringLiteral("Range check error")) {}
    explicit ERangeError(const QString& message) : EZvError(message) {}
};

// A text that should hold a number or a date but does not.
class EConvertError : public EZvError {
public:
    using EZvError::EZvError;
};

// Raised through CheckRange(): throws ERangeError when v lies outside lo..hi.
template <typename T, typename L, typename H>
inline T CheckRange(T v, L lo, H hi)
{
    if (v < static_cast<T>(lo) || v > static_cast<T>(hi))
        throw ERangeError();
    return v;
}
