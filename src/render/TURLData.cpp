#include "TURLData.h"

#include "ISystemInput.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TVolumeManager.h"
#include "zvEncoding.h"
#include "zvLinks.h"
#include "zvPcre.h"
#include "zvRtfColor.h"
#include "zvStrings.h"

namespace {

// "zv://" [kind "."] name ["?" query] ["#" anchor]. Groups: 2 kind, 3 name, 5 query,
// 7 (anchor) anchor. The anchor takes "%" for its escapes (ZvLinks::EscapeAnchor); before
// anchors were escaped none held one, so older links match as they did.
constexpr char kLinkPattern[] =
    R"(zv://((bible|cmt|dct|bk|book|map|media|\*)\.)?([^#\?]+)(\?)?([^#]*)(#)?(?P<anchor>(\p{L}|\w|\d|#|\-|:|%)*))";

// Compiled once per run: links are parsed on every hover, and the expression never changes.
const TPcre* LinkExpression(bool utf8)
{
    static const TPcrePtr bytes = TPcre::Compile(kLinkPattern);
    static const TPcrePtr utf = TPcre::Compile(kLinkPattern, PcreOpt::Utf8);
    return (utf8 ? utf : bytes).get();
}

const TPcre& PopupExpression()
{
    static const TPcrePtr re = TPcre::Compile(R"(popup=(\d))");
    return *re;
}

const TPcre& SessionExpression()
{
    static const TPcrePtr re = TPcre::Compile(R"(rpsid=(\d+))");
    return *re;
}

QByteArray FirstGroup(const TPcre& re, const QByteArray& subject)
{
    TPcreMatch m;
    return re.Match(subject, 0, &m) ? m.Group(1) : QByteArray();
}

// A verse range anywhere in a piece of a query. The storage form has a dotted and an
// underscore spelling, and any "_" makes the reader expect the underscore one; but other
// values of the same query (a reading plan id such as "my_plan") may hold "_" too. So
// the dotted form is looked for first, and the underscore form only when there is none.
TBCVR ReadRange(const QByteArray& piece)
{
    if (!piece.contains('_'))
        return StrToBcvr(piece);
    QByteArray dotted = piece;
    dotted.replace('_', ' ');
    const TBCVR r = StrToBcvr(dotted);
    return r.First != 0 ? r : StrToBcvr(piece);
}

// A topic subject: UTF-8 with the link's separators escaped.
QString DecodeSubject(const QByteArray& value)
{
    const QString s = Utf8ToWide(value);
    return value.contains('%') ? GlobalUtils::UnescapeLinkValue(s) : s;
}

TModuleKind ModuleKindOf(const QByteArray& kind)
{
    if (kind == ZvLinks::KindCommentary)
        return mkCommentary;
    if (kind == ZvLinks::KindDictionary)
        return mkDictionary;
    if (kind == ZvLinks::KindBook || kind == "book")
        return mkBook;
    if (kind == "map" || kind == ZvLinks::KindMedia)
        return mkMedia;
    return mkAny;
}

// The look-ups go to the managers of the run; without them (a tool that parses links
// alone) nothing is found, so links parse but do not resolve.
TVolume* FindVolume(const QString& name)
{
    TVolumeManager* volumes = VolumeManager();
    if (!volumes)
        return nullptr;
    TVolume* volume = volumes->FindByFileName(name);
    return volume ? volume : volumes->FindById(name);
}

TModule* FindModule(const QString& id, TModuleKind kind)
{
    // In-memory modules (footnotes, lookup fragments) are link targets too.
    return ModuleManager() ? ModuleManager()->FindById(id, kind, true).get() : nullptr;
}

TModule* ChosenDictionary(const QString& name, const QString& section)
{
    TModuleManager* modules = ModuleManager();
    if (!modules)
        return nullptr;
    if (name == QLatin1String(ZvLinks::NameStrong))
        return modules->GetStrongsDictionary(section).get();
    if (name == QLatin1String(ZvLinks::NameMorph))
        return modules->GetMorphologyDictionary(section).get();
    return nullptr;
}

} // namespace

TURLData::TURLData(const QByteArray& link, bool validWhenMissing, const QString& section,
                   TModule* currentModule)
{
    Parse(link, validWhenMissing, section, currentModule);
}

bool TURLData::IsInternalLink(const QByteArray& text) { return ZvLinks::IsInternalLink(text); }
bool TURLData::IsInternalLink(const QString& text) { return ZvLinks::IsInternalLink(text); }

QByteArray TURLData::GetTxt() const { return GlobalUtils::WideToRtf(Utf8ToWide(Txt)); }
QString TURLData::GetAnchor() const { return Utf8ToWide(Anchor); }
QString TURLData::GetAnchorEnd() const { return Utf8ToWide(AnchorEnd); }

void TURLData::Parse(const QByteArray& target, bool validWhenMissing, const QString& section,
                     TModule* currentModule)
{
    // The first "zv://" piece is the link; later ones are kept for ParseURLList.
    QByteArray link;
    bool found = false;
    for (qsizetype start = 0; start <= target.size();) {
        qsizetype end = target.indexOf('|', start);
        if (end < 0)
            end = target.size();
        const QByteArrayView piece = QByteArrayView(target).sliced(start, end - start);
        if (piece.startsWith(ZvLinks::Scheme)) {
            if (!found) {
                link = piece.toByteArray();
            } else {
                if (!NextLinks.isEmpty())
                    NextLinks += '|';
                NextLinks += piece;
            }
            found = true;
        }
        start = end + 1;
    }
    if (!found)
        link = target;

    const TPcre* re = LinkExpression(GlobalUtils::LooksLikeUtf8(link));
    TPcreMatch m;
    if (!re || !re->Match(link, 0, &m))
        return;
    const QByteArray kind = m.Group(2);
    const QString name = Utf8ToWide(m.Group(3));
    const QByteArray query = m.Group(5);
    SetAnchors(m.Named("anchor"));

    if (kind == ZvLinks::KindBible || (kind.isEmpty() && name == QLatin1String(ZvLinks::NameAnyVolume))) {
        ParseBibleLink(name, query);
    } else if (name == QLatin1String(ZvLinks::NameCmd)) {
        Valid = true;
        Module = currentModule;
        ReadModuleQuery(query);
    } else {
        ParseModuleLink(kind, name, query, validWhenMissing, section, currentModule);
    }
}

void TURLData::SetAnchors(const QByteArray& anchor)
{
    // "a#b", else "a-b", else "a:b" gives an anchor range; an empty end means the next
    // anchor of the text.
    qsizetype cut = anchor.indexOf('#');
    if (cut < 0)
        cut = anchor.indexOf('-');
    if (cut < 0)
        cut = anchor.indexOf(':');
    // Each name is decoded after the cut, so an escaped "-" stays inside its name.
    if (cut < 0) {
        Anchor = ZvLinks::UnescapeAnchor(anchor).toUtf8();
        return;
    }
    Anchor = ZvLinks::UnescapeAnchor(anchor.left(cut)).toUtf8();
    AnchorEnd = ZvLinks::UnescapeAnchor(anchor.mid(cut + 1)).toUtf8();
    if (AnchorEnd.isEmpty())
        AnchorEnd = ZvLinks::AnchorNext;
}

void TURLData::SetPopupMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    PopupMode = uint8_t(mode);
    InPopup = mode == 1 || (mode == 2 && SystemInput().KeyboardModifiers().testFlag(Qt::ControlModifier));
}

void TURLData::ParseBibleLink(const QString& name, const QByteArray& query)
{
    ModuleLink = false;
    if (name != QLatin1String(ZvLinks::NameAnyVolume))
        Volume = FindVolume(name);

    const char separator = query.contains(',') ? ',' : query.contains(';') ? ';' : '|';
    for (const QByteArray& piece : query.split(separator)) {
        const TBCVR r = ReadRange(piece);
        if (r.First != 0)
            Ranges.push_back(r);
    }
    if (!Ranges.empty())
        Range = Ranges.front();
    Valid = Range.First != 0;

    const QByteArray popup = FirstGroup(PopupExpression(), query);
    if (!popup.isEmpty())
        SetPopupMode(popup[0] - '0');
    const QByteArray session = FirstGroup(SessionExpression(), query);
    if (!session.isEmpty())
        ReadingPlanSessionId = StrToIntOrZero(session);
}

void TURLData::ParseModuleLink(const QByteArray& kind, const QString& name, const QByteArray& query,
                               bool validWhenMissing, const QString& section, TModule* currentModule)
{
    ModuleLink = true;
    const bool anyKind = kind == ZvLinks::KindAny;
    if (!anyKind) {
        Module = FindModule(name, ModuleKindOf(kind));
        if (!Module) {
            if (name == QLatin1String(ZvLinks::NameSelf)) {
                Module = currentModule;
                IsSelf = true;
            } else {
                Module = ChosenDictionary(name, section);
            }
        }
        if (!Module) {
            Valid = validWhenMissing;
            return;
        }
    }
    ReadModuleQuery(query);
    if (anyKind) {
        Valid = true;
        return;
    }
    ResolveTopic();
    Valid = TopicId != 0;
}

void TURLData::ReadModuleQuery(const QByteArray& query)
{
    if (!query.contains('&') && !query.contains('=')) {
        Subject = DecodeSubject(query);
        return;
    }
    enum : unsigned { SeenT = 1, SeenTid = 2, SeenCmd = 4, SeenTxt = 8, SeenVid = 16, SeenPopup = 32 };
    unsigned seen = 0;
    // Only the first occurrence of a key counts.
    auto first = [&seen](unsigned key) {
        const bool isFirst = !(seen & key);
        seen |= key;
        return isFirst;
    };
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArrayView key = QByteArrayView(pair).first(eq < 0 ? pair.size() : eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        auto is = [&key](const char* name) { return key.compare(name, Qt::CaseInsensitive) == 0; };
        if (is("t") && first(SeenT))
            Subject = DecodeSubject(value);
        else if (is("tid") && first(SeenTid))
            TopicId = StrToIntOrZero(value);
        else if (is("cmd") && first(SeenCmd))
            Cmd = value;
        else if (is("txt") && first(SeenTxt))
            Txt = ZvLinks::DecodeTxtValue(value);
        else if (is("vid") && first(SeenVid))
            Range = ReadRange(value);
        else if (is("popup") && first(SeenPopup) && !value.isEmpty() && value[0] >= '0' && value[0] <= '9')
            SetPopupMode(value[0] - '0');
    }
}

void TURLData::ResolveTopic()
{
    // A dictionary (and every kind derived from it) finds the topic by word; a commentary
    // reads the subject as a verse range.
    const bool dictionaryLike = dynamic_cast<TDictionary*>(Module) != nullptr;
    if (!Subject.isEmpty() && TopicId == 0) {
        if (dictionaryLike) {
            bool fuzzy = false;
            TopicId = Module->FindTopicByWord(Subject, fuzzy);
        } else if (auto* commentary = dynamic_cast<TCommentary*>(Module)) {
            Range = ReadRange(Subject.toUtf8());
            if (Range.First != 0)
                TopicId = commentary->FindExactComment(Range);
        }
    }
    if (Subject.isEmpty() && TopicId != 0 && dictionaryLike)
        Subject = Module->GetTopicSubject(TopicId);
}

IURLDataPtr ParseURL(const QByteArray& link, TModule* currentModule, const QString& section,
                     bool validWhenMissing)
{
    return std::make_shared<TURLData>(link, validWhenMissing, section, currentModule);
}

void ParseURLList(const QByteArray& link, TModule* currentModule, const QString& section,
                  IURLsData& list, bool validWhenMissing)
{
    // Each parse keeps the later links in NextLinks, one fewer each time, so this ends.
    IURLDataPtr last = ParseURL(link, currentModule, section, validWhenMissing);
    list.push_back(last);
    while (!last->GetNextLinks().isEmpty()) {
        last = ParseURL(last->GetNextLinks(), currentModule, section, validWhenMissing);
        list.push_back(last);
    }
}
