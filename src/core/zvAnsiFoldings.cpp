// Folding of text stored in a Windows code page: single-byte code pages fold
// byte by byte through a 256-byte table; double-byte code pages go through
// UTF-16 and the fold map, since a byte there may be half of a character.
#include <map>
#include <memory>
#include <mutex>

#include <QChar>

#include "zvEncoding.h"
#include "zvFoldTables.h"
#include "zvFoldings.h"

namespace {

uint16_t EffectiveCodePage(uint16_t codePage)
{
    return codePage == 0 || codePage == 3 ? 1252 : codePage;  // the system's ANSI code page
}

// The byte a character folds to in a single-byte code page: its first
// non-combining character after canonical decomposition, in lower case,
// encoded back ("?" when the code page has no byte for it). A lone combining
// mark stays itself.
uint8_t FoldByte(uint8_t b, QChar decoded, uint16_t codePage)
{
    const QString parts = QString(decoded).normalized(QString::NormalizationForm_D);
    for (const QChar c : parts) {
        if (c.isMark())
            continue;
        const QByteArray back = GlobalUtils::WideToAnsi(QString(c.toLower()), codePage);
        return back.size() == 1 ? uint8_t(back[0]) : uint8_t('?');
    }
    return b;
}

} // namespace

namespace Foldings {

TAnsiFoldTable BuildAnsiFoldTable(uint16_t codePage)
{
    TAnsiFoldTable t;
    t.CodePage = codePage;
    for (int b = 0; b < 256; ++b)
        t.Bytes[b] = uint8_t(b);
    if (CodePages::MaxCharSize(codePage) > 1) {
        t.MultiByte = true;
        return t;
    }
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString wide = GlobalUtils::AnsiToWide(all, codePage);
    if (wide.size() != 256)
        return t;  // a code page that is not one character per byte after all
    for (int b = 0; b < 256; ++b)
        t.Bytes[b] = FoldByte(uint8_t(b), wide[b], codePage);
    return t;
}

const TAnsiFoldTable& GetAnsiFoldTable(uint16_t codePage)
{
    codePage = EffectiveCodePage(codePage);
    if (const TAnsiFoldTable* builtIn = FoldTables::BuiltInFoldTable(codePage))
        return *builtIn;
    // Built tables live for the run, so the references handed out stay valid.
    static std::mutex mutex;
    static std::map<uint16_t, std::unique_ptr<TAnsiFoldTable>> built;
    std::lock_guard lock(mutex);
    std::unique_ptr<TAnsiFoldTable>& slot = built[codePage];
    if (!slot)
        slot = std::make_unique<TAnsiFoldTable>(BuildAnsiFoldTable(codePage));
    return *slot;
}

void FoldAnsiByTable(QByteArray& text, const TAnsiFoldTable& table)
{
    if (table.MultiByte) {
        text = GlobalUtils::WideToAnsi(Fold(GlobalUtils::AnsiToWide(text, table.CodePage)),
                                       table.CodePage);
        return;
    }
    for (char& c : text)
        c = char(table.Bytes[uint8_t(c)]);
}

void FoldAnsiInPlace(QByteArray& text, uint16_t codePage)
{
    FoldAnsiByTable(text, GetAnsiFoldTable(codePage));
}

QByteArray FoldAnsi(const QByteArray& text, uint16_t codePage)
{
    QByteArray copy = text;
    FoldAnsiInPlace(copy, codePage);
    return copy;
}

const TWordCharTable& GetWordCharTable(uint16_t codePage)
{
    const TWordCharTable* own = FoldTables::BuiltInWordCharTable(EffectiveCodePage(codePage));
    return own ? *own : FoldTables::DefaultWordCharTable();
}

bool IsWordChar(uint8_t b, uint16_t codePage)
{
    return GetWordCharTable(codePage)[b] == 1;
}

bool IsWordCharOrDigit(uint8_t b, uint16_t codePage)
{
    return IsWordChar(b, codePage) || (b >= '0' && b <= '9');
}

} // namespace Foldings
