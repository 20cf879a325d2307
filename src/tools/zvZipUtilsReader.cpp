#include "zvZipUtilsReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

#include <archive.h>
#include <archive_entry.h>

#include "zvStartup.h"

namespace ZipUtils {

namespace {

using TSupport = int (*)(archive*);

// The format identifiers an archive can be given, in the order a format-by-format search
// would try them (E8 never names a format here). An archive whose content maps to an
// identifier outside this list counts as unknown.
const int kKnownFormats[] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
    0xDD, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,
    0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
};

// The archive formats read. Left out: mtree (its entries name local files whose content
// it would read), warc (web captures, no archives of files) and "empty" (any empty file).
const TSupport kFormats[] = {
    archive_read_support_format_zip,  archive_read_support_format_rar,
    archive_read_support_format_rar5, archive_read_support_format_7zip,
    archive_read_support_format_cab,  archive_read_support_format_iso9660,
    archive_read_support_format_tar,  archive_read_support_format_ar,
    archive_read_support_format_cpio, archive_read_support_format_lha,
    archive_read_support_format_xar,
};

// The compression filters that decode inside the library. A filter whose support call
// answers with a warning would run an outside program; those are never enabled (lrzip
// and grzip always would, so they are not even tried).
const std::vector<TSupport>& SafeFilters()
{
    static const std::vector<TSupport> filters = [] {
        const TSupport candidates[] = {
            archive_read_support_filter_gzip,  archive_read_support_filter_bzip2,
            archive_read_support_filter_xz,    archive_read_support_filter_lzma,
            archive_read_support_filter_lzip,  archive_read_support_filter_compress,
            archive_read_support_filter_zstd,  archive_read_support_filter_lz4,
            archive_read_support_filter_lzop,  archive_read_support_filter_uu,
            archive_read_support_filter_rpm,
        };
        std::vector<TSupport> ok;
        for (TSupport support : candidates) {
            archive* probe = archive_read_new();
            if (support(probe) == ARCHIVE_OK)
                ok.push_back(support);
            archive_read_free(probe);
        }
        return ok;
    }();
    return filters;
}

bool HasFilter(archive* a, int code)
{
    const int count = archive_filter_count(a);
    for (int i = 0; i < count; ++i)
        if (archive_filter_code(a, i) == code)
            return true;
    return false;
}

// The identifier of what the library found: the format, and for a bare compressed file
// the compression around it; 0 when nothing in the list fits.
int DetectedFormat(archive* a)
{
    switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP: return 0x01;
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5: return 0x03;
    case ARCHIVE_FORMAT_LHA: return 0x06;
    case ARCHIVE_FORMAT_7ZIP: return 0x07;
    case ARCHIVE_FORMAT_CAB: return 0x08;
    case ARCHIVE_FORMAT_XAR: return 0xE5;
    case ARCHIVE_FORMAT_ISO9660: return 0xE7;
    case ARCHIVE_FORMAT_AR: return 0xEC;
    // An RPM package is a cpio archive behind the package header the rpm filter strips.
    case ARCHIVE_FORMAT_CPIO: return HasFilter(a, ARCHIVE_FILTER_RPM) ? 0xEB : 0xED;
    case ARCHIVE_FORMAT_TAR: return 0xEE;
    case ARCHIVE_FORMAT_RAW:
        switch (archive_filter_code(a, 0)) {
        case ARCHIVE_FILTER_GZIP: return 0xEF;
        case ARCHIVE_FILTER_BZIP2: return 0x02;
        case ARCHIVE_FILTER_COMPRESS: return 0x05;
        case ARCHIVE_FILTER_LZMA: return 0x0A;
        default: return 0;
        }
    default: return 0;
    }
}

bool IsKnownFormat(int xx)
{
    for (int known : kKnownFormats)
        if (known == xx)
            return true;
    return false;
}

const char* AskPassphrase(archive*, void* data)
{
    auto* ask = static_cast<TPasswordAsk*>(data);
    // Asked once: libarchive calls again after a wrong password, and a program that
    // remembers the password would otherwise be asked thousands of times.
    if (ask->Asked || !ask->Callback || !*ask->Callback)
        return nullptr;
    ask->Asked = true;
    QString password;
    bool given = false;
    try {
        given = (*ask->Callback)(ask->ArchivePath, password);
    } catch (...) {
        // No exception may pass through the library's C frames.
        ask->Error = std::current_exception();
        return nullptr;
    }
    if (!given)
        return nullptr;
    ask->Answer = password.toUtf8();
    return ask->Answer.constData();
}

// The one item of a bare compressed file: the archive's name without its compression
// ending ("kjv.zvm.gz" holds "kjv.zvm").
QString RawItemName(const QString& archivePath)
{
    const QString name = QFileInfo(archivePath).fileName();
    for (const char* ending : {".gz", ".bz2", ".z", ".lzma"})
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive)
            && name.size() > int(qstrlen(ending)))
            return name.left(name.size() - int(qstrlen(ending)));
    const QString base = QFileInfo(archivePath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("data") : base;
}

}  // namespace

QStringList ItemPathParts(const QString& itemPath)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return itemPath.split(separators);
}

TArchiveReader::TArchiveReader(const QString& archivePath, const TArchivePasswordCallback& password)
    : m_path(archivePath)
{
    m_ask.Callback = &password;
    m_ask.ArchivePath = archivePath;
}

TArchiveReader::~TArchiveReader()
{
    Close();
}

void TArchiveReader::Close()
{
    if (m_archive)
        archive_read_free(m_archive);
    m_archive = nullptr;
    m_entry = nullptr;
}

bool TArchiveReader::TryOpen(bool raw, int attempt)
{
    DebugLog(QStringLiteral("Archive open attempt ") + QString::number(attempt) + QStringLiteral(": ")
             + m_path);
    m_attempts = attempt;
    Close();
    m_raw = raw;
    m_archive = archive_read_new();
    for (TSupport support : SafeFilters())
        support(m_archive);
    if (raw) {
        archive_read_support_format_raw(m_archive);
    } else {
        for (TSupport support : kFormats)
            support(m_archive);
    }
    archive_read_set_passphrase_callback(m_archive, &m_ask, &AskPassphrase);
    if (archive_read_open_filename(m_archive, QFile::encodeName(m_path).constData(), 64 * 1024)
        != ARCHIVE_OK)
        return false;
    // Any file at all reads as raw data: only a recognised compression makes it a bare
    // compressed file.
    if (raw && archive_filter_count(m_archive) < 2)
        return false;
    return true;
}

bool TArchiveReader::Open()
{
    m_formatId = QUuid();
    m_hasPending = false;
    if (!TryOpen(false, 1) && !TryOpen(true, 2))
        return false;
    const int first = archive_read_next_header(m_archive, &m_entry);
    RaiseCallbackError();
    if (first != ARCHIVE_OK && first != ARCHIVE_WARN && first != ARCHIVE_EOF)
        return false;
    // The format is only known once the first header is read.
    const int xx = DetectedFormat(m_archive);
    if (!IsKnownFormat(xx))
        return false;
    m_formatId = ArchiveFormatId(xx);
    m_pending = first;
    m_hasPending = true;
    return true;
}

TNext TArchiveReader::Next()
{
    if (!m_archive)
        return TNext::Broken;
    int result;
    if (m_hasPending) {
        m_hasPending = false;
        result = m_pending;
    } else {
        result = archive_read_next_header(m_archive, &m_entry);
        RaiseCallbackError();
    }
    return Describe(result);
}

TNext TArchiveReader::Describe(int result)
{
    m_itemPath.clear();
    m_declaredSize = -1;
    if (result == ARCHIVE_EOF)
        return TNext::End;
    if (result == ARCHIVE_FAILED)
        return TNext::Skipped;  // this entry is unusable, the next ones may be fine
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN)
        return TNext::Broken;
    // Regular files only: a hard link would write another entry's data under a second
    // name, symbolic links, devices and FIFOs are no module files at all.
    if (archive_entry_filetype(m_entry) != AE_IFREG || archive_entry_hardlink(m_entry)
        || archive_entry_symlink(m_entry))
        return TNext::Skipped;
    if (m_raw) {
        m_itemPath = RawItemName(m_path);
    } else if (const char* utf8 = archive_entry_pathname_utf8(m_entry)) {
        m_itemPath = QString::fromUtf8(utf8);
    } else if (const char* local = archive_entry_pathname(m_entry)) {
        m_itemPath = QString::fromLocal8Bit(local);
    }
    if (m_itemPath.isEmpty())
        return TNext::Skipped;
    if (archive_entry_size_is_set(m_entry))
        m_declaredSize = archive_entry_size(m_entry);
    return TNext::Item;
}

QString TArchiveReader::ErrorText() const
{
    const char* text = m_archive ? archive_error_string(m_archive) : nullptr;
    return text ? QString::fromLocal8Bit(text) : QString();
}

void TArchiveReader::RaiseCallbackError()
{
    if (m_ask.Error) {
        std::exception_ptr error = m_ask.Error;
        m_ask.Error = nullptr;
        std::rethrow_exception(error);
    }
}

}  // namespace ZipUtils
