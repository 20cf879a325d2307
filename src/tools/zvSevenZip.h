#pragma once
// Reading the archives libarchive does not read well - 7-Zip archives (also those whose
// file names are encrypted) and NSIS installer programs - through the 7-Zip program of the
// system (Debian's package "7zip"), run with an argument list, never through a shell. The
// program never writes to disk here: items are listed from its technical listing and an
// item's bytes come through its standard output, so the caller alone decides where they
// land. Without the program these formats simply stay unknown.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "zvZipUtils.h"

namespace SevenZip {

// The program to run: the override when set, else 7zz or 7z found on the search path;
// empty when there is none.
QString ProgramPath();
// Tests point this at a missing file to stand for a system without 7-Zip; empty = look up.
extern QString ProgramOverride;

// The format identifiers (the xx of ArchiveFormatId) read through the program.
inline constexpr int kSevenZipFormat = 0x07;
inline constexpr int kNsisFormat = 0x09;

struct TItem {
    QString Path;
    qint64 Size = -1;  // -1 when the archive does not say
    bool Encrypted = false;
};

enum class TResult {
    Ok,
    NotThisFormat,  // the program does not read the file as this format
    Cancelled,      // a password was needed and the user gave none
    WrongPassword,
    Broken,         // the program is missing, failed or said something unreadable
};

// The password of one archive as it goes through a listing and an extraction: asked at
// most once, through the callback, and only when the archive needs one.
struct TPassword {
    const TArchivePasswordCallback* Callback = nullptr;
    std::optional<QString> Given;
    bool Asked = false;
};

// Lists the regular files of the archive read as the format xx, in the archive's order.
TResult List(const QString& archivePath, int xx, TPassword& password, QList<TItem>& items);

// Streams the bytes of a listed item to sink (sink answers false to stop); idle runs while
// the program works without output. Ok when the program ended without an error; the
// password is asked first when the item is encrypted and none was given yet.
TResult Extract(const QString& archivePath, int xx, const TItem& item, TPassword& password,
                const std::function<bool(const char* data, qint64 size)>& sink,
                const std::function<void()>& idle);

}  // namespace SevenZip
