#pragma once
// Start-up and shutdown of the core services. InitGlobals runs before the program's
// main routine: portable mode and data folders, settings, crash reports, debug log,
// language and book names. ShutdownGlobals runs after it: the language is freed, the
// settings are saved when the run got far enough, and the cached folders forgotten.
// Between the two the program applies deferred module installations
// (zvPendingInstalls.h), writes the debug log and checks once whether the system can
// show complex and East Asian scripts.
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstdint>
#include "zvPendingInstalls.h"

extern qint64 StartTicks;      // tick count (ms since the system started) at start-up
extern bool DebugMode;         // `debug` in section general
extern int AnsiCodePage;       // the code page of 8-bit text in the user's language
extern uint8_t AnsiCharset;    // its character set

// Milliseconds since the system started (a monotonic clock).
qint64 GetTickCount();

// Runs once until ShutdownGlobals; a second call does nothing.
void InitGlobals();
// Runs once after InitGlobals; errors are ignored.
void ShutdownGlobals();
bool GlobalsInitialized();

// The 8-bit code page of a locale's language (1252 for languages written in Latin
// script of Western Europe and for unknown ones).
int LocaleAnsiCodePage(const QLocale& locale);

// The debug log: "zv.debug.log" in the cache folder.
QString DebugLogPath();
// In debug mode, appends "[" + milliseconds since the previous line (since the system
// started for the first line of a run) + "ms] " + text + CR LF, UTF-16LE. Never raises.
void DebugLog(const QString& text);

// Whether this system shows the scripts of a language: 1037 Hebrew (standing for
// complex scripts) and 1028 Chinese (Taiwan) (standing for East Asian scripts). The
// IScriptSupport service answers when one is provided, else the installed fonts do.
bool ShowsScriptOf(int langId);
// Called by the renderers before they show text (the UTF-8 text is used when the
// UTF-16 one is empty): when the text needs a script this system cannot show, warns
// once (rc_complex_asian_warn) and asks whether to warn again (rc_complex_asian_again,
// stored as complex.script.warn). Checks at most once a second, and never again once
// the question was answered or no warning can be needed. Never raises.
void CheckComplexScriptSupport(const QString& text, const QByteArray& utf8);
bool ComplexScriptCheckDone();
// Forgets the check's state (tests).
void ResetComplexScriptCheck();
