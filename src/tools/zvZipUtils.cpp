#include "zvZipUtils.h"
#include "zvZipUtilsReader.h"
#include "zvSevenZip.h"
#include "zvStartup.h"

#include <QFileInfo>

qint64 ArchiveItemByteCap = kMaxArchiveItemBytes;

QUuid ArchiveFormatId(int xx)
{
    return QUuid(0x23170F69, 0x40C1, 0x278A, 0x10, 0x00, 0x00, 0x01, 0x10, uchar(xx), 0x00, 0x00);
}

QUuid FormatIdForFileName(const QString& fileName)
{
    // Only these endings are worth opening at all; what the file really holds is then
    // decided by its content.
    static const struct {
        const char* ext;
        int xx;
    } kTable[] = {
        {".7z", 0x07}, {".zip", 0x01}, {".rar", 0x03}, {".exe", 0x09},
        {".bz2", 0x02}, {".gz", 0xEF}, {".tar", 0xEE}, {".iso", 0xE7},
        {".rpm", 0xEB}, {".deb", 0xEC}, {".cab", 0x08},
    };
    for (const auto& row : kTable)
        if (fileName.endsWith(QLatin1String(row.ext), Qt::CaseInsensitive))
            return ArchiveFormatId(row.xx);
    return QUuid();
}

bool HasArchiveFormat(const QUuid& formatId)
{
    return !formatId.isNull();
}

bool IsSafeArchiveItemPath(const QString& itemPath)
{
    if (itemPath.isEmpty())
        return false;
    // A drive ("C:x", "C:\x") names a place outside any folder.
    if (itemPath.size() >= 2 && itemPath[1] == u':' && itemPath[0].isLetter())
        return false;
    // A leading separator (an absolute path) gives an empty first component.
    for (const QString& part : ZipUtils::ItemPathParts(itemPath))
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    return true;
}

namespace {

// Lists through the 7-Zip program: as a 7-Zip archive, then as an NSIS installer.
// attempt counts on from libarchive's attempts.
bool ListThroughSevenZip(const QString& archivePath, QStringList& items, QList<qint64>& sizes,
                         const TArchivePasswordCallback& password, QUuid& formatId, bool* wrongPassword,
                         int attempt)
{
    SevenZip::TPassword asked;
    asked.Callback = &password;
    for (const int xx : {SevenZip::kSevenZipFormat, SevenZip::kNsisFormat}) {
        DebugLog(QStringLiteral("Archive open attempt ") + QString::number(attempt++) + QStringLiteral(": ")
                 + archivePath);
        QList<SevenZip::TItem> found;
        switch (SevenZip::List(archivePath, xx, asked, found)) {
        case SevenZip::TResult::Ok:
            for (const SevenZip::TItem& item : found) {
                items << item.Path;
                sizes << item.Size;
            }
            formatId = ArchiveFormatId(xx);
            return true;
        case SevenZip::TResult::NotThisFormat: continue;
        case SevenZip::TResult::WrongPassword:
            if (wrongPassword)
                *wrongPassword = true;
            return false;
        default: return false;  // no password given, or the program failed
        }
    }
    return false;
}

}  // namespace

void ListArchiveModules(const QString& archivePath, QStringList& items,
                        const TArchivePasswordCallback& password, QUuid& formatId, bool* wrongPassword,
                        QList<qint64>* sizes)
{
    items.clear();
    if (sizes)
        sizes->clear();
    formatId = QUuid();
    if (wrongPassword)
        *wrongPassword = false;
    if (FormatIdForFileName(archivePath).isNull() || !QFileInfo(archivePath).isFile())
        return;
    const bool sevenZip = !SevenZip::ProgramPath().isEmpty();
    ZipUtils::TArchiveReader reader(archivePath, password);
    const bool opened = reader.Open();
    // 7-Zip reads its own archives best (encrypted ones too) and alone reads installers;
    // libarchive keeps everything else.
    if (sevenZip && (!opened || reader.FormatId() == ArchiveFormatId(SevenZip::kSevenZipFormat))) {
        QList<qint64> found;
        ListThroughSevenZip(archivePath, items, found, password, formatId, wrongPassword, reader.Attempts() + 1);
        if (sizes)
            *sizes = found;
        return;
    }
    if (!opened)
        return;
    QStringList found;
    QList<qint64> foundSizes;
    for (;;) {
        const ZipUtils::TNext next = reader.Next();
        if (next == ZipUtils::TNext::End)
            break;
        if (next == ZipUtils::TNext::Broken)
            return;  // a damaged archive lists nothing
        if (next == ZipUtils::TNext::Item) {
            found << reader.ItemPath();
            foundSizes << reader.DeclaredSize();
        }
    }
    items = found;
    if (sizes)
        *sizes = foundSizes;
    formatId = reader.FormatId();
}
