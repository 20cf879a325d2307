#pragma once
// Reading module archives: lists the files inside an archive (ZIP, RAR, 7-Zip, tar and its
// compressed forms, a bare gzip or bzip2 file, ISO images, RPM and Debian packages, cabinet
// files, NSIS installers) and extracts one of them. 7-Zip archives and installers go
// through the 7-Zip program when the system has it (zvSevenZip.h), the rest through
// libarchive. The archive's format is taken from its content; the file
// name only says whether the file is worth trying at all. Archives come from outside, so
// extraction writes regular files only, never outside the target folder, never through an
// existing file or link, and never more bytes than the item declares or a fixed cap allows.
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>

// false = the user gave no password (cancel); true with the password
using TArchivePasswordCallback = std::function<bool(const QString& archivePath, QString& password)>;
// total == true: value is the whole amount of work; false: the amount done
using TArchiveProgressCallback = std::function<void(bool total, qint64 value)>;

// The identifier of an archive format: {23170F69-40C1-278A-1000-000110xx0000}.
QUuid ArchiveFormatId(int xx);
// The format worth trying for a file name by its extension (without regard to case); the
// null identifier for extensions outside the table.
QUuid FormatIdForFileName(const QString& fileName);
// True when the identifier names a format (is not null).
bool HasArchiveFormat(const QUuid& formatId);

// Lists regular-file items (not folders/links/devices), archive order; formatId = the
// format it opened under, null + empty list when the file is missing or unreadable.
// *wrongPassword (when given) tells a refused password from an unknown file; *sizes (when
// given) gets each item's unpacked size, -1 where the archive does not say.
void ListArchiveModules(const QString& archivePath, QStringList& items,
                        const TArchivePasswordCallback& password, QUuid& formatId,
                        bool* wrongPassword = nullptr, QList<qint64>* sizes = nullptr);

// Extracts one item (exact path match) into targetFolder; true when written and its size
// checks out, else false with the reason in the reader's words in *why (when given).
// Throws EZvError (src/core/zvErrors.h) when the archive cannot be opened.
bool ExtractArchiveItem(const QString& archivePath, const QUuid& formatId, const QString& itemPath,
                        const TArchivePasswordCallback& password,
                        const TArchiveProgressCallback& progress, bool keepFolders,
                        const QString& targetFolder, QString* why = nullptr);

// Whether an item path stays inside a target folder: relative, no drive, every component
// (split at "/" and "\") neither empty nor "." nor "..".
bool IsSafeArchiveItemPath(const QString& itemPath);

// The most bytes one extracted item may have, whatever the archive declares.
inline constexpr qint64 kMaxArchiveItemBytes = qint64(2) * 1024 * 1024 * 1024;
// The cap extraction applies; kMaxArchiveItemBytes, lowered by tests so that an
// oversized item does not need gigabytes.
extern qint64 ArchiveItemByteCap;
