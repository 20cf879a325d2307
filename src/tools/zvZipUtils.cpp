#include "zvZipUtils.h"
#include "zvZipUtilsReader.h"

#include <QFileInfo>
#include <QRegularExpression>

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
    // Both separators count: an archive made elsewhere may use either. A leading
    // separator (an absolute path) gives an empty first component.
    const QStringList parts = itemPath.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    return true;
}

void ListArchiveModules(const QString& archivePath, QStringList& items,
                        const TArchivePasswordCallback& password, QUuid& formatId)
{
    items.clear();
    formatId = QUuid();
    if (FormatIdForFileName(archivePath).isNull() || !QFileInfo(archivePath).isFile())
        return;
    ZipUtils::TArchiveReader reader(archivePath, password);
    if (!reader.Open())
        return;
    QStringList found;
    for (;;) {
        const ZipUtils::TNext next = reader.Next();
        if (next == ZipUtils::TNext::End)
            break;
        if (next == ZipUtils::TNext::Broken)
            return;  // a damaged archive lists nothing
        if (next == ZipUtils::TNext::Item)
            found << reader.ItemPath();
    }
    items = found;
    formatId = reader.FormatId();
}
