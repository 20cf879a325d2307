/*
 * Checks the mapping of code pages and locales to numeric language ids, the reader for single ini
 * values, and the clipboard format names. The ini tests hand raw bytes to WriteIni, which puts
 * them in a fresh temporary folder, and then read values back by path, section and key. The code
 * page test changes the process-wide default locale and must restore it before it ends.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include "TestEnv.h"
#include "zvSysUtils.h"

namespace {
// Writes without text mode, so line ends and the byte order mark reach the reader exactly as
// given. The file is closed when f goes out of scope, before the caller can open the path.
QString WriteIni(const QByteArray& content)
{
    const QString path = QDir(ZvTest::MakeTempDir("ini")).filePath("test.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
}

TEST(SysUtils, CodePageToLangId)
{
    const std::pair<int, int> table[] = {{874, 1054},  {932, 1041},  {936, 2052},  {949, 1042},  {950, 1028},
                                         {1250, 1029}, {1251, 1026}, {1252, 1033}, {1253, 1032}, {1254, 1055},
                                         {1255, 1037}, {1256, 1025}, {1257, 1061}, {1258, 1066}};
    for (const auto& [cp, id] : table)
        EXPECT_EQ(Utils::CodePageToLangId(cp), id) << cp;

    // Other code pages follow the current locale.
    const QLocale saved;
    // 65001 and 437 are not in the table, so the id comes from whatever default locale is set at
    // the moment of the call.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Utils::CodePageToLangId(65001), 1031);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
    EXPECT_EQ(Utils::CodePageToLangId(437), 1028);
    // Later tests would otherwise run under the Taiwanese locale.
    QLocale::setDefault(saved);
}

TEST(SysUtils, LocaleToLangId)
{
    // An id is the sublanguage times 1024 plus the primary language: American English is 1 * 1024
    // + 9 = 1033, British English 2 * 1024 + 9 = 2057.
    EXPECT_EQ(Utils::LocaleToLangId(QLocale(QLocale::English, QLocale::UnitedStates)), 1033);
    EXPECT_EQ(Utils::LocaleToLangId(QLocale(QLocale::English, QLocale::UnitedKingdom)), 2057);
    EXPECT_EQ(Utils::LocaleToLangId(QLocale(QLocale::Chinese, QLocale::China)), 2052);
    EXPECT_EQ(Utils::LocaleToLangId(QLocale(QLocale::Spanish, QLocale::Spain)), 3082);
    EXPECT_EQ(Utils::LocaleToLangId(QLocale(QLocale::Portuguese, QLocale::Brazil)), 1046);
    EXPECT_EQ(Utils::LocaleToLangId(QLocale(QLocale::Hebrew)), 1037);
    // The C locale has no country of its own and counts as American English.
    EXPECT_EQ(Utils::LocaleToLangId(QLocale::c()), 1033);
}

TEST(SysUtils, ReadIniValueSectionsAndContinuations)
{
    const QString path = WriteIni("\xEF\xBB\xBF[General]\r\n"
                                  "name = before\r\n"
                                  "[Module]\r\n"
                                  "# name = comment\r\n"
                                  "  Title =  Long \\\r\n"
                                  "   text\\\r\n"
                                  "  ends\r\n"
                                  "empty=\r\n"
                                  "NAME=first\r\n"
                                  "name=second\r\n"
                                  "[x]\r\n"
                                  "other=1\r\n"
                                  "[Other]\r\n"
                                  "other=2\r\n");
    // A closing backslash joins the next line, whose leading blanks are dropped, while blanks
    // before the backslash stay. So "Long ", "text" and "ends" become "Long textends".
    EXPECT_EQ(Utils::ReadIniValue(path, "module", "title", "d"), "Long textends");
    // The first of two equal keys wins, whatever its case, and the commented-out name above it is
    // skipped.
    EXPECT_EQ(Utils::ReadIniValue(path, "Module", "name", "d"), "first");
    // A key that is present without a value gives the empty string, not the default.
    EXPECT_EQ(Utils::ReadIniValue(path, "Module", "empty", "d"), "");
    EXPECT_EQ(Utils::ReadIniValue(path, "General", "name", "d"), "before");  // after the mark
    // The key exists in a later section only: the wanted section has ended.
    EXPECT_EQ(Utils::ReadIniValue(path, "Module", "other", "d"), "d");
    EXPECT_EQ(Utils::ReadIniValue(path, "Other", "other", "d"), "2");
    EXPECT_EQ(Utils::ReadIniValue(path, "Missing", "name", "d"), "d");
    EXPECT_EQ(Utils::ReadIniValue(path + ".none", "Module", "name", "d"), "d");
}

TEST(SysUtils, ReadIniValueContinuationAtEndOfFile)
{
    // The backslash is the last byte, so there is no line to join and the value simply ends.
    const QString path = WriteIni("[s]\nk=abc\\");
    EXPECT_EQ(Utils::ReadIniValue(path, "s", "k", ""), "abc");
    // A header of only two characters must not upset the scan; the key under it belongs to no
    // named section, so s still gives 2.
    const QString shortHeader = WriteIni("[]\nk=1\n[s]\nk=2\n");
    EXPECT_EQ(Utils::ReadIniValue(shortHeader, "s", "k", ""), "2");
}

TEST(SysUtils, ClipboardFormats)
{
    EXPECT_EQ(HtmlClipboardFormat, "text/html");
    EXPECT_EQ(RtfClipboardFormat, "text/rtf");
}
