#include "zvSearchRegex.h"
#include "zvEncoding.h"
#include "zvFoldings.h"

namespace SearchRegex {

std::shared_ptr<TPcre> Compile(const QString& query, bool isUtf8, bool ignoreCase, uint16_t codePage)
{
    if (isUtf8) {
        unsigned options = PcreOpt::Utf8 | PcreOpt::Ungreedy;
        if (ignoreCase)
            options |= PcreOpt::Caseless;
        return TPcre::Compile(query.toUtf8(), options);
    }
    QByteArray pattern = GlobalUtils::WideToAnsi(query, codePage);
    if (ignoreCase)
        Foldings::FoldAnsiInPlace(pattern, codePage);
    return TPcre::Compile(pattern, PcreOpt::Ungreedy);
}

QByteArray SearchedText(const QByteArray& plain, bool isUtf8, bool ignoreCase, uint16_t codePage)
{
    if (!ignoreCase)
        return plain;
    if (isUtf8)
        return Foldings::Fold(Utf8ToWide(plain)).toUtf8();
    QByteArray folded = plain;
    Foldings::FoldAnsiByTable(folded, Foldings::GetAnsiFoldTable(codePage));
    return folded;
}

bool MatchVerse(const TPcre& re, const QByteArray& text, TVsRef& ref)
{
    bool found = false;
    for (const TPcreMatch& m : re.MatchAll(text)) {
        found = true;
        ref.HitStarts.push_back(m.Start());
        ref.HitEnds.push_back(m.End());
        ref.HitQueryWords.push_back(0);
    }
    return found;
}

bool LooksBoolean(const QString& query)
{
    static const std::shared_ptr<TPcre> probe = TPcre::Compile("([GHgh](?=\\d))|(m/)", PcreOpt::Caseless);
    return probe->Match(query.trimmed().toUtf8());
}

}  // namespace SearchRegex
