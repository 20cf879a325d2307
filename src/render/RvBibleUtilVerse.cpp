/*
 * Turns one verse of a volume into rich-text items at the end of a target part. RenderVerse drives
 * the steps: the tagged text is fetched with its search marks, escaped and freed of unwanted
 * paragraph marks, then converted tag by tag, wrapped as RTF and read into the document. The new
 * items are then joined to the last paragraph, their paragraph styles renamed and their tags
 * extended. The parsing state runs through it all: its options steer the clean-up, search marks
 * overwrite some of them, and its colour table is cut back after the load. New items are known
 * only by the item count taken before the load.
 */
#include "RvBibleUtilVerse.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include "RvBibleUtilOptions.h"
#include "RvRtfReader.h"
#include "TBParas.h"
#include "TParsingHelper.h"
#include "TVolume.h"
#include "zvBibleViewKeys.h"
#include "zvFilters.h"
#include "zvRtfColor.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {

constexpr char Zws[] = "\xE2\x80\x8B";  // U+200B in UTF-8
// Ends in '>', so trimmed() cannot reach its blank; VerseMarkup needs ExprTrailingNB for that.
const QByteArray NbBlank = QByteArrayLiteral("<NB> <Nb>");

// Every match of the expression replaced by what fn answers for it.
template <typename Fn>
QByteArray ReplaceEach(const TPcre& re, const QByteArray& subject, Fn&& fn)
{
    // Offsets refer to the unchanged subject, so fn may look at the text around its match while
    // out grows. With matches at 1-2 and 3-4 of "aXbXc", at goes 0, 2, 4 and the tail "c" is added
    // after the loop.
    const std::vector<TPcreMatch> matches = re.MatchAll(subject);
    if (matches.empty())
        return subject;
    QByteArray out;
    out.reserve(subject.size() + 16);
    int at = 0;
    for (const TPcreMatch& m : matches) {
        out.append(subject.constData() + at, m.Start() - at);
        out += fn(m);
        at = m.End();
    }
    out.append(subject.constData() + at, subject.size() - at);
    return out;
}

QByteArray Untagged(QByteArray text)
{
    Filters::RemoveTags(text);
    return text;
}

// A paragraph mark taken out of running text leaves a blank when the words on both
// sides would otherwise run together.
QByteArray ParaMarkReplacement(const TPcreMatch& m, const QByteArray& text)
{
    // Text caught inside the match is kept as it is, and no blank is added to it.
    const QByteArray own = Untagged(m.Group(0));
    if (!own.isEmpty())
        return own;
    // Neighbours are compared without tags, since a tag between the mark and a word would hide a
    // blank. A mark between "In " and "the" leaves nothing, one between "In" and "the" leaves the
    // blank pair. An empty side counts as having no blank.
    const QByteArray before = Untagged(text.left(m.Start()));
    const QByteArray after = Untagged(text.mid(m.End()));
    if (before.endsWith(' ') || after.startsWith(' '))
        return {};
    return NbBlank;
}

QByteArray RemoveParaMarks(const TParsingHelper& s, const QByteArray& text)
{
    return ReplaceEach(*s.ExprParaMarks, text, [&](const TPcreMatch& m) { return ParaMarkReplacement(m, text); });
}

// The marks at the end of a verse become one blank; the tags after them stay, since a hidden
// block (an epistle's closing note, a title) sits there as a single placeholder tag.
QByteArray RemoveTrailingParaMarks(const TParsingHelper& s, const QByteArray& text)
{
    // Group 1 holds the marks and the rest of the match is copied back. If the match is 40 to 60
    // and group 1 ends at 46, the 14 bytes from 46 on survive.
    return ReplaceEach(*s.ExprTrailingParaMarks, text, [&](const TPcreMatch& m) {
        return NbBlank + text.mid(m.End(1), m.End() - m.End(1));
    });
}

// Runs the step on the text with titles, notes and NB blocks out of its reach.
template <typename Fn>
void WithHidden(QByteArray& text, Fn&& step)
{
    // The step must carry the placeholders through, because the restore puts the hidden blocks
    // back by means of them and this same list.
    QByteArrayList hidden;
    Filters::HideTitlesAndNotes(text, hidden);
    text = step(text);
    Filters::RestoreTitlesAndNotes(text, hidden);
}

void ApplyParaMarkRules(const TParsingHelper& s, TVolume* volume, QByteArray& text)
{
    const TBibleFormatOptions& o = s.Options;
    const bool hasTable = volume->HasParas();
    if (o.ShowParas || !hasTable) {
        // Marks inside the verse go only when the paragraphs shown come from another source than
        // this volume's table. A volume without a table counts as null here, so with a null
        // ParasSource its text is left as it is.
        if ((hasTable ? volume->GetParasTable() : nullptr) != o.ParasSource)
            WithHidden(text, [&](const QByteArray& t) { return RvBibleUtil::ZwsLeadingBlanks(RemoveParaMarks(s, t)); });
        // Marks closing the verse go even where the volume's own inner marks stay.
        if (hasTable)
            WithHidden(text, [&](const QByteArray& t) {
                return RvBibleUtil::ZwsLeadingBlanks(RemoveTrailingParaMarks(s, t));
            });
        return;
    }
    // Paragraphs are off and the volume has a table: the marks go whatever ParasSource is.
    WithHidden(text, [&](const QByteArray& t) {
        return s.ExprLeadingNB->Replace(RvBibleUtil::ZwsLeadingBlanks(RemoveParaMarks(s, t)), "$1");
    });
    // Runs of blanks would collapse in the view: all but the first become zero-width.
    text = ReplaceEach(*s.ExprBlankRun, text, [](const TPcreMatch& m) {
        // One U+200B for each byte of group 1, so a group of two blanks becomes six bytes. This
        // runs after the hidden blocks are back, so it covers titles and notes too.
        return QByteArray(Zws).repeated(m.End(1) - m.Start(1));
    });
}

TTagDataList HitRecords(const TVsRef& ref)
{
    auto setting = [](const char* key) {
        const TTntMemIniFile* ini = GetConfig();
        return ini ? BibleViewKeys::ReadBool(*ini, QString(), key) : BibleViewKeys::DefaultNumber(key) != 0;
    };
    // Both settings are read once, at the first verse with hits, and kept for the run; a later
    // change in the ini is not seen.
    static const bool noUnderline = setting("suppress.search.results.underline");
    static const bool noHighlight = setting("suppress.search.results.highlight");
    TTagDataList records;
    // The three lists run in parallel, and the shortest one sets how many hits are used.
    const size_t n = std::min({ref.HitStarts.size(), ref.HitEnds.size(), ref.HitQueryWords.size()});
    for (size_t i = 0; i < n; ++i) {
        if (!noUnderline)
            records.push_back(std::make_shared<TTagData>("2px ridge red", ref.HitStarts[i], ref.HitEnds[i], hkUnderline));
        if (!noHighlight) {
            // Query words map to palette entries 1 to 15: word 0 takes 1, word 14 takes 15, word
            // 15 starts again at 1.
            const TColor colour = SearchHitPaletteColor(ref.HitQueryWords[i] % 15 + 1);
            records.push_back(std::make_shared<TTagData>(ColorToHtml(colour), ref.HitStarts[i], ref.HitEnds[i],
                                                         hkBackground));
        }
    }
    return records;
}

void ApplySearchMarks(TParsingHelper& s, TVolume* volume, int verseIndex, const TVsRefArray& marks,
                      TTagDataList& hits)
{
    // Without marks the state's options stay as the caller set them. With marks they are
    // overwritten for each verse, even one without a hit, since FindVsRef then answers an empty
    // record; codes marked for one verse do not carry over to the next.
    if (marks.empty())
        return;
    TVsRef found;
    RvBibleUtil::FindVsRef(verseIndex, marks, volume, found);
    if (!found.HitStarts.empty())
        hits = HitRecords(found);
    TBibleFormatOptions& o = s.Options;
    o.MarkStrongs = found.StrongNumbers;
    o.MarkMorph = found.MorphCodes;
    if (!found.MorphCodes.empty())
        o.MarkIgnoreCase = found.IgnoreCase;
}

// Marks (highlights, search hits) are laid over the verse's own text only, so a mark over
// several words is cut in two at every Strong's number or morphology code between them:
// "<span style="x">Jesus</span><WG2424><span style="x"> wept</span>". The number then
// sits in a gap of the mark. Where the same marks go on after the codes, they are one run
// again and the codes stay inside it.
QByteArray JoinMarksOverCodes(const QByteArray& text)
{
    // Group 1 is the run of closing tags, group 2 the codes, group 3 the run of opening tags. They
    // must touch: a blank between them leaves the cut alone.
    static const QRegularExpression cut(QStringLiteral(
        R"(((?:</(?:span|font|b|i)>)+)((?:<W[GHT][^<>]*>)+)((?:<(?:span style="[^"<>]*"|font color="[^"<>]*"|b|i)>)+))"));
    static const QRegularExpression tagName(QStringLiteral(R"(<(/?)(span|font|b|i)\b[^<>]*>)"));
    const QString source = QString::fromUtf8(text);
    if (!source.contains(QLatin1String("</")))
        return text;
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = cut.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList closed, reopened;
        // Closing tags come innermost first, so prepending gives the order of opening and lets the
        // two lists be compared place by place.
        for (QRegularExpressionMatchIterator t = tagName.globalMatch(m.captured(1)); t.hasNext();)
            closed.prepend(t.next().captured(2));
        for (QRegularExpressionMatchIterator t = tagName.globalMatch(m.captured(3)); t.hasNext();)
            reopened << t.next().captured(0);
        bool same = closed.size() == reopened.size();
        for (qsizetype i = 0; same && i < reopened.size(); ++i) {
            const QString name = tagName.match(reopened[i]).captured(2);
            // The mark closed here must be the one reopened: the last of its kind opened before.
            const QString before = source.left(m.capturedStart(0));
            // The whole tag is compared, so a span reopened with another style stays cut. The
            // search is in the source, where the tag reopened at an earlier cut still stands; a
            // mark over three words is therefore joined at both cuts.
            const qsizetype at = before.lastIndexOf(u'<' + name);
            same = name == closed[i] && at >= 0 && before.mid(at, reopened[i].size()) == reopened[i];
        }
        if (!same)
            continue;
        out += QStringView(source).mid(done, m.capturedStart(0) - done);
        // Only the codes are copied. Both tag runs drop out, so the mark opened earlier lasts
        // until its later closing tag.
        out += m.captured(2);
        done = m.capturedEnd(0);
    }
    if (done == 0)
        return text;
    out += QStringView(source).mid(done);
    return out.toUtf8();
}

QByteArray VerseMarkup(TParsingHelper& s, TVolume* volume, int verseIndex, const TVsRefArray& marks)
{
    TTagDataList hits;
    // Must come before GetVerseText, which gets the hit records and the state whose mark options
    // are set here.
    ApplySearchMarks(s, volume, verseIndex, marks, hits);
    QByteArray text;
    TBibleHL* highlights = s.Options.ShowUserFormatting ? s.Options.Highlights : nullptr;
    volume->GetVerseText(verseIndex, highlights, text, &s, hits.empty() ? nullptr : &hits, vmAllRules);
    if (highlights || !hits.empty())
        text = JoinMarksOverCodes(text);
    s.InHiddenBlock = false;
    CheckComplexScriptSupport(QString::fromUtf8(text), text);
    // Escaping comes before the tags are converted: braces and backslashes of the verse must not
    // be read as RTF, while the RTF written for the tags must stay as it is.
    text = GlobalUtils::EscapeRtf(text);

    ApplyParaMarkRules(s, volume, text);
    if (!s.Options.ShowHeadings || s.Options.ForeignHeadings)
        text = s.ExprInnerTitles->Replace(text, NbBlank);
    // A text of one byte is left alone, so a verse that is a single blank does not become empty.
    // trimmed() takes ASCII white space only; U+200B at the ends stays.
    if (s.TrimVerses && text.size() > 1) {
        text = text.trimmed();
        if (text.endsWith('>'))
            text = s.ExprTrailingNB->Replace(text, QByteArray());
    }
    return text;
}

// Loads the RTF so that no imported paragraph takes a fixed style: for the load the fixed
// styles wear a border no imported paragraph has.
void LoadVerseRtf(RvDocument& editor, RvPart& target, const QByteArray& rtf)
{
    auto& paras = editor.Style().ParaStyles;
    // Covers styles 0 to 10, or fewer when the sheet is shorter.
    const int fixed = std::min<int>(RvBibleUtil::Style::FixedParaStyles, int(paras.size()));
    std::vector<RvBorder> saved(static_cast<size_t>(fixed));
    for (int i = 0; i < fixed; ++i) {
        saved[size_t(i)] = paras[size_t(i)].border;
        paras[size_t(i)].border.style = RvBorderStyle::Single;
        paras[size_t(i)].border.width = 1;
    }
    RvRtfReadOptions options;
    // AddIfNeeded takes an existing style when it equals the imported one, which is why the fixed
    // styles have to differ during the read.
    options.paraStyleMode = RvStyleMode::AddIfNeeded;
    RvRtfReader::Read(rtf, editor, &target, options);
    for (int i = 0; i < fixed; ++i)
        editor.Style().ParaStyles[size_t(i)].border = saved[size_t(i)];
}

// The verse's first paragraph continues the paragraph the target ends with.
void JoinFirstParagraph(RvDocument& editor, RvPart& target, int first)
{
    // With nothing in front there is no paragraph to continue.
    if (first == 0)
        return;
    const RvParaStyle imported = editor.Style().Para(target.Item(first).paraNo);
    int p = first - 1;
    // Goes back to the item that begins the last line, or to item 0.
    while (p > 0 && !target.Item(p).StartsNewLine())
        --p;
    const int joined = RvBibleUtil::FindOrAddParaStyle(editor, target.Item(p).paraNo, imported.leftIndent,
                                                       imported.spaceBefore, imported.firstIndent);
    // The old end and the verse's beginning become one paragraph, so both get the joined style.
    for (int i = p; i < first; ++i)
        target.Item(i).paraNo = joined;
    RvItem& head = target.Item(first);
    head.startsPara = false;
    head.startsLine = false;
    // Stops at the verse's second paragraph, which keeps its imported style.
    for (int i = first; i < target.ItemCount() && (i == first || !target.Item(i).startsPara); ++i)
        target.Item(i).paraNo = target.Item(first - 1).paraNo;
}

void RenameVerseParaStyles(RvDocument& editor, RvPart& target, int first)
{
    auto& paras = editor.Style().ParaStyles;
    int previous = -1;
    for (int i = first; i < target.ItemCount(); ++i) {
        const int no = target.Item(i).paraNo;
        // Neighbouring items of one style are handled once, and the shared fixed styles keep their
        // names.
        if (no == previous || no < RvBibleUtil::Style::FixedParaStyles || no >= int(paras.size()))
            continue;
        previous = no;
        RvParaStyle& s = paras[size_t(no)];
        // Style 14 becomes something like "Bible Text_14_5278103". A style met again by a later
        // verse is renamed again, so such a name is no lasting key.
        if (s.name != QLatin1String("Bible Text_"))
            s.name = QLatin1String("Bible Text_") + QString::number(no) + u'_'
                     + QString::number(QRandomGenerator::global()->bounded(100000000));
    }
}

void TagVerseItems(RvPart& target, int first, TBCV verse, const QByteArray& prefix, TVolume* volume)
{
    // Prefix "p", verse 43.11.35 and volume "Demo" give "p||verse:43.11.35|modid:Demo"; without a
    // prefix the suffix starts at "|verse:".
    const QByteArray suffix = (prefix.isEmpty() ? QByteArray() : prefix + '|') + "|verse:" + BcvToStr(verse)
                              + "|modid:" + volume->Name.toUtf8();
    for (int i = first; i < target.ItemCount(); ++i) {
        RvItem& item = target.Item(i);
        item.tag = RvBibleUtil::MakeTag(RvBibleUtil::TagText(item.tag) + suffix);
    }
}

} // namespace

namespace RvBibleUtil {

void RenderVerse(RvDocument& editor, RvPart& target, TBCV verse, int baseSize, const QByteArray& tagPrefix,
                 TParsingHelper& state, TVolume* volume, const TVsRefArray& marks)
{
    const int verseIndex = BcvToVerseIndex(verse);
    if (verseIndex < 1 || !volume)
        return;
    const QByteArray text = VerseMarkup(state, volume, verseIndex, marks);
    // Converting may add colours that WrapRtf needs, so the table is cut back only after the load.
    // Otherwise it would grow with each verse.
    const size_t colours = state.ColorTable.size();
    const QByteArray body = ZwsLeadingBlanks(Filters::ProcessTags(text, &state, ConvertTag));
    // The volume's FontSize is an offset: base 10 and offset 2 give 12 points.
    const QByteArray rtf = state.WrapRtf(body, baseSize + volume->FontSize);

    const int first = target.ItemCount();
    LoadVerseRtf(editor, target, rtf);
    state.ColorTable.resize(colours);
    if (target.ItemCount() == first)
        return;
    // Joining comes first, so that the renaming also reaches the joined style.
    JoinFirstParagraph(editor, target, first);
    RenameVerseParaStyles(editor, target, first);
    TagVerseItems(target, first, verse, tagPrefix, volume);
}

// A null array becomes an empty one that is not null.
QByteArray MakeTag(const QByteArray& text) { return text.isNull() ? QByteArray("") : text; }

QByteArray TagText(const QByteArray& tag) { return tag; }

bool FindVsRef(int verseIndex, const TVsRefArray& marks, TVolume* volume, TVsRef& found)
{
    // Volumes are compared by pointer, so the marks must refer to the very object being rendered.
    for (const TVsRef& ref : marks)
        if (ref.VerseIndex == verseIndex && ref.Volume == volume) {
            found = ref;
            return true;
        }
    found = TVsRef{};
    return false;
}

std::unique_ptr<QBuffer> StringToStream(const QByteArray& text)
{
    auto stream = std::make_unique<QBuffer>();
    // The data has to be set before opening, as QBuffer ignores setData while it is open.
    stream->setData(text);
    stream->open(QIODevice::ReadOnly);
    return stream;
}

QByteArray ZwsLeadingBlanks(const QByteArray& text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == ' ')
        ++n;
    if (n == 0)
        return text;
    return QByteArray(Zws).repeated(n) + text.mid(n);
}

} // namespace RvBibleUtil
