#pragma once
// Debug mode for the length of a scope, with a fresh debug log whose lines the test can
// read: for checking what the program writes down about damaged files it meets.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include "TestEnv.h"
#include "zvStartup.h"

namespace ZvTest {

class TDebugLogRecorder {
public:
    TDebugLogRecorder() : m_wasOn(DebugMode)
    {
        QFile::remove(DebugLogPath());
        QDir().mkpath(QFileInfo(DebugLogPath()).path());
        DebugMode = true;
    }
    ~TDebugLogRecorder() { DebugMode = m_wasOn; }
    TDebugLogRecorder(const TDebugLogRecorder&) = delete;
    TDebugLogRecorder& operator=(const TDebugLogRecorder&) = delete;

    // The lines written since the recorder started, without their times.
    QStringList Lines() const
    {
        const QByteArray bytes = QFileInfo::exists(DebugLogPath()) ? ReadFile(DebugLogPath()) : QByteArray();
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        QStringList lines;
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf(QStringLiteral("ms] ")) + 4);
        return lines;
    }
    // How many lines hold the text.
    int Count(const QString& text) const { return int(Lines().filter(text).size()); }

private:
    bool m_wasOn;
};

}
