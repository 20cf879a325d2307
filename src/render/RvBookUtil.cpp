/*
 * Turns one topic of a module, or bare text, into document items, and builds topic lists, title
 * lines and the picture walk on that. RenderTopic wraps RenderContent, which fetches the content,
 * settles its type and hands it to one renderer for native streams, pictures, reading plans or
 * RTF. The native and RTF renderers note the item count before loading, so that their later passes
 * start at the new items. The style sheet is shared by the whole document: its protection is
 * lifted before loading and set again by RenderTopic, also when an error passes through.
 */
#include "RvBookUtil.h"
#include "IReadingPlanControls.h"
#include "ReadingPlanUtils.h"
#include "RvBibleUtilChapter.h"
#include "RvDocHelpers.h"
#include "RvBookUtilItems.h"
#include "RvRtfReader.h"
#include "TReadingPlan.h"
#include "zvConst.h"
#include "zvContentType.h"
#include "zvLanguage.h"
#include "zvBibleViewKeys.h"
#include "zvRtfColor.h"
#include "zvSafeFormat.h"
#include "zvTopicLimits.h"
#include "zvSettings.h"
#include "zvAppContext.h"
#include "zvSysUtils.h"

namespace RvBookUtil {

namespace {

// Width and height asked of the plan's progress frame; the item itself takes the size that comes
// back with the control.
constexpr int kFrameSize = 440;

QString ReadFont(const char* key, const QString& def)
{
    // The default is applied twice: a missing key takes it here, and a key stored with an empty
    // name takes it below, so a blank setting does not end up as a font name.
    const QString name = ReadConfigString(QString::fromLatin1(key), QStringLiteral("general"), def);
    return name.isEmpty() ? def : name;
}

void SetProtection(RvStyleSheet& sheet, bool readOnly)
{
    // Rewrites the whole sheet, so text that earlier topics put into the same document changes
    // with it: in a topic list the last topic rendered decides.
    for (RvTextStyle& s : sheet.TextStyles)
        s.protection = readOnly ? uint16_t(RvProtect::ReadOnlySet) : uint16_t(0);
    for (RvParaStyle& p : sheet.ParaStyles)
        p.readOnly = readOnly;
}

// The title line and the text before a topic use the sheet's text styles 1 to 4; a
// sheet made for other documents may lack them, so they are added in a plain look.
void EnsureTopicStyles(RvStyleSheet& sheet)
{
    // The count before adding is the index of the new style, so the case numbers are style
    // indexes. A sheet with three styles gets 3 and 4 and keeps its own 0 to 2; style 1 falls to
    // the default case and is a plain copy of style 0.
    while (sheet.TextStyleCount() < 5) {
        RvTextStyle s = sheet.Text(0);
        switch (sheet.TextStyleCount()) {
        case 2:  // subject of a dictionary entry
            s.bold = true;
            s.sizeHalfPt = 24;
            break;
        case 3:  // the module's title after it
            s.color = RvRgb(128, 128, 128);
            break;
        case 4:  // the reference of a commentary entry
            s.bold = true;
            s.jump = true;
            s.color = RvRgb(0, 0, 255);
            break;
        default:
            break;
        }
        sheet.AddTextStyle(s);
    }
    // Paragraph style 1 carries the text that RenderContent puts before a topic.
    while (sheet.ParaStyleCount() < 2)
        sheet.AddParaStyle(sheet.Para(0));
}

// The document a topic stored as plain text becomes: the reader's fonts in the font table
// (one per script, so text of each script finds its font), the text with every character
// beyond ASCII escaped.
QByteArray PlainTopicToRtf(const QByteArray& content, const TReaderFonts& f)
{
    // Runs in parallel with names below, and the loop counts 14 entries, so a new script must be
    // added in all three places. The study font comes first because \deff0 makes font 0 the
    // default; its -1 writes no \fcharset.
    static const int charsets[] = {-1, 161, 177, 0, 136, 204, 238, 134, 222, 129, 178, 162, 163, 128};
    const QString* names[] = {&f.Study,    &f.Greek, &f.Hebrew, &f.Latin,  &f.TChinese, &f.Cyrillic, &f.EastEur,
                              &f.SChinese, &f.Thai,  &f.Korean, &f.Arabic, &f.Turkish,  &f.Viet,     &f.Japanese};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg0\\uc1\\deff0\\deflang0\\deflangfe0{\\fonttbl";
    for (int i = 0; i < 14; ++i) {
        // With the default Greek font, i = 1 gives {\f1\fnil\fcharset161 Gentium;}.
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil";
        if (charsets[i] >= 0)
            rtf += "\\fcharset" + QByteArray::number(charsets[i]);
        rtf += ' ' + GlobalUtils::WideToRtf(GlobalUtils::EscapeRtfW(*names[i])) + ";}";
    }
    // The lone semicolon after \colortbl is entry 0, the automatic colour, so the colours count
    // from 1: a \cf2 inside the topic's text picks red 0, green 0, blue 255.
    rtf += "}{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red150\\green60\\blue100;"
           "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
           "\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red255\\green0\\blue0;"
           "\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;"
           "\\red128\\green128\\blue128;\\red192\\green192\\blue192;}";
    rtf += "\\fs20\\uc1 ";
    // Control words in such text still work, as they do when it is indexed for search.
    rtf += GlobalUtils::WideToRtf(DecodePlainContent(content));
    rtf += '}';
    return rtf;
}

QByteArray PictureFormat(const QByteArray& type)
{
    // The stored type doubles as the picture's format name; "jpg" is the one value that is
    // renamed.
    return type == "jpg" ? QByteArray("jpeg") : type;
}

// The content type to render by: the stored type, and where none is stored the content's
// own look (an in-memory dictionary's notes carry no type).
QByteArray ResolveContentType(TModule& module, int32_t topicId, const QByteArray& content)
{
    QByteArray type = module.GetTopicContentType(topicId, true);
    if (type.isEmpty())
        type = SniffContentType(content);
    // Native content that is not RTF gets a type of its own, which RenderContent answers with an
    // empty branch. Without it the stream would reach the RTF reader in RenderNative.
    if (type == ContentTypes::Rvf && !IsRtfContent(content))
        type = "rvf-foreign";
    return type;
}

void RenderNative(RvDocument& editor, RvPart& target, TModule& module, const QByteArray& content,
                  const TTopicRenderFlags& flags)
{
    // Index of the first item the reader will add; a title line or earlier topics before it are
    // not visited by the passes below.
    const int first = target.ItemCount();
    RvRtfReadOptions options;
    options.nativeStyles = RvNativeStyles::Merge;
    RvRtfReader::Read(content, editor, &target, options);
    PostProcessRvfItems(editor, target, first, &module, flags.FixSelfLinks);
    // The module's fonts stay when it asks for that or when it is the user's own module, whatever
    // the flag says.
    if (flags.ApplyReaderFonts && !module.GetPreserveFonts() && !module.IsUserModule())
        ApplyReaderFonts(editor, target, &module, first);
    CheckTopicScripts(target);
    // Merging comes last, so that items are compared by the look the earlier passes gave them.
    if (flags.MergeItems)
        RvMergeTextItems(target);
}

void RenderPicture(RvPart& target, const QByteArray& type, const QByteArray& content)
{
    // The picture is shared and constant, so GetAdjacentImage can hand it on by pointer.
    auto picture = std::make_shared<const RvPicture>(content, PictureFormat(type));
    target.AddPicture(std::move(picture), -1);
}

void RenderReadingPlan(RvDocument& editor, TReadingPlan& plan, int32_t topicId)
{
    // Topic 3 shows the plan's progress frame; other ids become plan pages, with a flag that tells
    // whether the id resolves to topic 2.
    if (topicId != 3) {
        ReadingPlanUtils::RenderPlan(editor, plan, plan.ResolveTopicId(topicId) == 2);
        return;
    }
    // The frame stands alone: text and title that RenderContent added before are dropped, and the
    // frame goes into the main part.
    editor.Clear();
    IReadingPlanControls* controls = FindService<IReadingPlanControls>();
    if (!controls)
        return;
    const TEmbeddedControl frame = controls->MakeProgressFrame(plan, kFrameSize, kFrameSize);
    if (frame.Control)
        editor.Main().AddControl(frame.Control, frame.Width, frame.Height, 0, QStringLiteral("frm"));
}

void RenderRtf(RvDocument& editor, RvPart& target, TModule* module, QByteArray content,
               const TTopicRenderFlags& flags)
{
    const int first = target.ItemCount();
    // Three kinds of input: a full RTF document is read as it is, content that looks like RTF
    // without that start is wrapped into a document, and the rest is treated as plain text.
    if (!content.startsWith("{\\rtf")) {
        if (IsRtfContent(content))
            content = ContentToRtfDocument(content);
        else
            content = PlainTopicToRtf(content, ReadReaderFonts(BibleViewKeys::UiFontName()));
    }
    RvRtfReader::Read(content, editor, &target);
    // Returns before the font and merge steps as well, so those two flags have no effect together
    // with this one.
    if (flags.SkipPostProcessing)
        return;
    // Runs before the font pass, which looks at the styles the items use: link and right-to-left
    // styles created here then get the reader's font too. Bare text has no module and counts as
    // left-to-right.
    FixRtfItems(editor, target, first, module, flags.FixSelfLinks, module && module->IsRightToLeft(),
                module && module->NoGreekHebrewColor());
    if (flags.ApplyReaderFonts && module && !module->GetPreserveFonts() && !module->IsUserModule())
        ApplyReaderFonts(editor, target, module, first);
    CheckTopicScripts(target);
    if (flags.MergeItems)
        RvMergeTextItems(target);
}

// A topic whose content cannot be read is not shown as an empty page: the reader learns
// why, and that the module file is at fault rather than the topic being empty.
void RenderContentFault(RvPart& target, const TModule& module, TContentFault fault)
{
    // The cap is shown in whole megabytes, rounded down: 20971520 bytes read as 20.
    if (fault == TContentFault::TooLarge)
        target.AddText(TranslateFormat("rc_topic_too_large", {int(TopicLimits::TopicSizeCap(module) / (1024 * 1024))}), 0, 0);
    else
        target.AddText(Translate("rc_topic_damaged"), 0, 0);
}

bool RenderContent(RvDocument& editor, RvPart& target, TModule* module, int32_t topicId, const QString& text,
                   const TTopicRenderFlags& flags)
{
    QByteArray content;
    bool result = true;
    if (module) {
        result = module->GetTopicContent(topicId, content, true);
        // A fault counts as found content, because the message now stands in the target and the
        // caller has something to show.
        if (!result && module->LastContentFault() != TContentFault::None) {
            RenderContentFault(target, *module, module->LastContentFault());
            return true;
        }
        // A plan's statistics topic has no stored content: the frame shows the plan itself.
        auto* plan = dynamic_cast<TReadingPlan*>(module);
        // Leaves before text and title are added. A topic that exists but is empty therefore
        // answers true and adds nothing; one that was not found answers false.
        if ((!result || content.isEmpty()) && !(plan && topicId == 3))
            return result;
    } else {
        // Bare text takes the RTF path below: text that is no RTF itself becomes a plain-text
        // document there.
        content = GlobalUtils::WideToRtf(text);
    }
    // An earlier topic may have left the sheet read-only; the final state is set by RenderTopic
    // once loading is over.
    SetProtection(editor.Style(), false);
    QByteArray type = ContentTypes::Rtf;
    if (module) {
        // Must precede the text below, which uses text style 1 and paragraph style 1.
        EnsureTopicStyles(editor.Style());
        if (!text.isEmpty())
            target.AddText(text, 1, 1);
        type = ResolveContentType(*module, topicId, content);
        if (flags.AddTitle)
            AddTopicTitle(editor, &target, *module, -1, topicId);
    }
    // Plans are tested first, since their pages are built from the plan and not from the content
    // type. The cast gives null when there is no module.
    if (auto* plan = dynamic_cast<TReadingPlan*>(module)) {
        RenderReadingPlan(editor, *plan, topicId);
    } else if (type == ContentTypes::Rvf) {
        // The module can be dereferenced here: without one the type stays RTF, so this branch is
        // not reached.
        RenderNative(editor, target, *module, content, flags);
    } else if (type == "rvf-foreign") {
        // A binary rich-text stream whose format is not described cannot be read: nothing
        // to show.
    } else if (ContentTypes::IsPictureType(type)) {
        RenderPicture(target, type, content);
    } else {
        RenderRtf(editor, target, module, content, flags);
    }
    return result;
}

} // namespace

TReaderFonts ReadReaderFonts(const QString& studyDefault)
{
    TReaderFonts f;
    // Read first, as it is the default of the other scripts. With "Arial" stored here and nothing
    // else, the remaining names are Arial too, except Greek with Gentium and Hebrew with Cardo.
    f.Study = ReadFont("font.study.name", studyDefault);
    f.Greek = ReadFont("font.greek.name", QStringLiteral("Gentium"));
    f.Hebrew = ReadFont("font.hebrew.name", QStringLiteral("Cardo"));
    f.Latin = ReadFont("font.latin.name", f.Study);
    f.TChinese = ReadFont("font.tchinese.name", f.Study);
    f.Cyrillic = ReadFont("font.cyrillic.name", f.Study);
    f.EastEur = ReadFont("font.easteur.name", f.Study);
    f.SChinese = ReadFont("font.schinese.name", f.Study);
    f.Thai = ReadFont("font.thai.name", f.Study);
    f.Korean = ReadFont("font.korean.name", f.Study);
    f.Arabic = ReadFont("font.arabic.name", f.Study);
    f.Turkish = ReadFont("font.turkish.name", f.Study);
    f.Viet = ReadFont("font.viet.name", f.Study);
    f.Japanese = ReadFont("font.japanese.name", f.Study);
    return f;
}

bool RenderTopic(RvDocument& editor, RvPart* target, TModule* module, int32_t topicId, const QString& text,
                 const TTopicRenderFlags& flags)
{
    RvPart& part = target ? *target : editor.Main();
    bool result = false;
    try {
        result = RenderContent(editor, part, module, topicId, text, flags);
    } catch (...) {
        // The sheet outlives the failed load, so it gets its final protection before the error
        // goes on to the caller. Without a module it stays editable.
        SetProtection(editor.Style(), module && !module->IsUserModule());
        throw;
    }
    SetProtection(editor.Style(), module && !module->IsUserModule());
    return result;
}

void AddTopicTitle(RvDocument& editor, RvPart* target, TModule& module, int position, int32_t topicId)
{
    RvStyleSheet& sheet = editor.Style();
    // Repeated here because callers may ask for a title without rendering a topic first; the font
    // loop below needs indexes 2 to 4 to exist.
    EnsureTopicStyles(sheet);
    RvPart& part = target ? *target : editor.Main();
    const QString study = ReadFont("font.study.name", BibleViewKeys::UiFontName());
    // Changes the shared styles in place, so title lines already in the document take the font as
    // well.
    for (int s = 2; s <= 4; ++s)
        sheet.TextStyles[size_t(s)].fontName = study;
    const int first = part.ItemCount();
    const QString title = QStringLiteral(" (") + module.Title + u')';
    // An in-memory dictionary gets no title, as it matches neither branch.
    if (module.GetKind() == mkDictionary && !module.IsMemoryModule()) {
        part.AddText(module.GetTopicSubject(topicId), 2, 0);
        part.AddText(title, 3, -1);
    } else if (module.GetKind() == mkCommentary) {
        const TBCVR range = module.GetTopicVerseRange(topicId);
        part.AddText(GlobalUtils::BcvrToDisplayText(range, 3), 4, -1, "zv://bible.*?id=" + BcvrToStr(range));
        part.AddText(title, 3, -1);
    }
    // Nothing to move when no title was added or the position is not before it. With 10 items
    // beforehand the title starts at 10, so positions 0 to 9 move it and 10 leaves it.
    if (position < 0 || first == part.ItemCount() || position >= first)
        return;
    try {
        // The title is taken out into its own vector first, because inserting into Items while
        // reading from it would invalidate the iterators.
        std::vector<RvItem> added(std::make_move_iterator(part.Items.begin() + first),
                                  std::make_move_iterator(part.Items.end()));
        part.Items.erase(part.Items.begin() + first, part.Items.end());
        // A commentary reference was added with paragraph -1, so it needs the flag to begin a line
        // at its new place.
        added.front().startsPara = true;
        part.InsertItems(position, std::move(added));
    } catch (const std::exception&) {
        // A title that cannot be moved stays where it was added.
    }
}

bool RenderTopicList(RvDocument& editor, RvPart* target, const std::vector<TModule*>& modules,
                     const std::vector<int32_t>& topicIds, const QStringList& texts)
{
    RvPart& part = target ? *target : editor.Main();
    const std::vector<TColor> colors{Utils::ColorWithLuminance(TColor(RvSysBtnFace), 80),
                                     Utils::ColorWithLuminance(TColor(RvSysBtnFace), 220)};
    const QString font = ReadFont("font.study.name", BibleViewKeys::UiFontName());
    bool any = false;
    // Stops at the shorter of the two lists. A null module gets no header and its entry shows just
    // the text.
    for (size_t i = 0; i < modules.size() && i < topicIds.size(); ++i) {
        TModule* module = modules[i];
        if (module) {
            // Subject and title are module texts: escaped, so they cannot end the field.
            const QString subject = GlobalUtils::EscapeRtfW(module->GetTopicSubject(topicIds[i]));
            const QString title = GlobalUtils::EscapeRtfW(module->Title);
            // A small RTF document with one hyperlink field: the subject in 11 point, the module's
            // title in 8 point. The _NOLINK_ mark in its target is there for the UnlinkNoLinkItems
            // call after the loop.
            const QString header = QStringLiteral("{\\rtf1\\ansi\\ansicpg0\\deff0\\deflang0")
                                   + QString::fromLatin1(GlobalUtils::MakeRtfColorTable(colors))
                                   + QStringLiteral("{\\fonttbl{\\f0\\fcharset0 ") + GlobalUtils::EscapeRtfW(font)
                                   + QStringLiteral(";}}\\uc1\\fs20\\cf0\\sa10\\sb10")
                                   + QStringLiteral("{\\field{\\*\\fldinst HYPERLINK \"_MODULE_HEADER_|_NOLINK_\"}"
                                                    "{\\fldrslt{\\fs22 ")
                                   + subject + QStringLiteral(" }{\\fs16 (") + title + QStringLiteral(")}}}}");
            RvRtfReader::Read(GlobalUtils::WideToRtf(header), editor, &part);
        }
        const QString text = i < size_t(texts.size()) ? texts[qsizetype(i)] : QString();
        // No title line, as the header already names the topic; self links are fixed because
        // topics of several modules share this document.
        if (RenderTopic(editor, &part, module, topicIds[i], text,
                        {false, false, true, true, true}))
            any = true;
    }
    UnlinkNoLinkItems(editor);
    return any;
}

TGraphicCBHolder CollectPictures(RvDocument& doc)
{
    // Parts and Items run in parallel. They point into the document, so they hold just until its
    // items change.
    TGraphicCBHolder holder;
    RvForEachItem(doc.Main(), true, [&](RvPart& p, int i) {
        if (p.Item(i).IsPicture()) {
            holder.Parts.push_back(&p);
            holder.Items.push_back(i);
        }
        return true;
    });
    return holder;
}

int ImageIndexOf(RvDocument& doc, const RvPart& part, int itemNo)
{
    // Counts in the same walking order as GetAdjacentImage, so both number a topic's pictures
    // alike.
    const TGraphicCBHolder holder = CollectPictures(doc);
    for (int k = 0; k < holder.Count(); ++k)
        if (holder.Parts[size_t(k)] == &part && holder.Items[size_t(k)] == itemNo)
            return k + 1;
    return 0;
}

std::unique_ptr<RvDocument> GetAdjacentImage(TModule& module, bool forward, std::shared_ptr<const RvPicture>& picture,
                                             int& index, int32_t& topicId, bool fetch)
{
    auto doc = std::make_unique<RvDocument>();
    // Skips titles, reader fonts and merging, since the walk looks for pictures.
    const TTopicRenderFlags walk{false, true, false, false, false};
    // Topic id 0 ends the walk. The caller's index and topicId have then been changed too,
    // although the answer is null.
    while (topicId != 0) {
        doc->Clear();
        RenderTopic(*doc, nullptr, &module, topicId, {}, walk);
        const TGraphicCBHolder pictures = CollectPictures(*doc);
        const int n = pictures.Count();
        // With 3 pictures, index 2 becomes 3 and is returned; index 3 moves to the next topic with
        // index 0, where the first picture found becomes 1.
        if (forward && n > 0 && index < n) {
            ++index;
        } else if (!forward && n > 0 && index > 1) {
            // The largest int marks a topic entered from behind: with 3 pictures it becomes 3,
            // then 2, then 1. At 1 the walk goes on to the previous topic.
            index = index == std::numeric_limits<int>::max() ? n : index - 1;
        } else if (forward) {
            index = 0;
            topicId = module.GetNextTopicId(topicId, true);
            continue;
        } else {
            topicId = module.GetPreviousTopicId(topicId, true);
            index = std::numeric_limits<int>::max();
            continue;
        }
        if (fetch) {
            // Turns the 1-based index into a list position and keeps it inside the list when the
            // caller's index exceeded the topic's count.
            const size_t k = size_t(std::min(index, n) - 1);
            picture = pictures.Parts[k]->Item(pictures.Items[k]).picture;
        }
        return doc;
    }
    return nullptr;
}

} // namespace RvBookUtil
