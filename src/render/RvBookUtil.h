#pragma once
// Study-module topics into rich-text documents. Every content kind becomes document items
// (RTF and the program's native stream, pictures, reading-plan pages and the plan's
// progress frame); the items take the reader's fonts and the module's writing direction,
// Greek and Hebrew text is coloured, plain reference notations become links and links
// to "[self]" name the module. Study panes, popups, commentary text inside chapters,
// previews and the module tools all show topics through here.
//
// The "editor" of these operations is a document: it owns the style sheet that all its
// parts (the main part and every table cell) share. Items are appended to the target
// part (the main part when null); the caller formats and shows the view.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <QString>
#include "RvDocument.h"
#include "TModule.h"

class TReadingPlan;

namespace RvBookUtil {

// How one topic is rendered; the callers' usual sets are below.
struct TTopicRenderFlags {
    bool AddTitle = false;            // a title line for dictionary and commentary entries
    bool SkipPostProcessing = false;  // RTF as loaded (the picture walk needs no more)
    bool FixSelfLinks = false;        // "zv://[self]..." becomes "zv://<module id>..."
    bool ApplyReaderFonts = true;     // the reader's fonts replace the module's
    bool MergeItems = true;           // neighbouring items of equal look are joined
};
// The study pane; popups and the Bible view; commentary text inside a chapter; the
// module tools' conversions.
inline constexpr TTopicRenderFlags StudyPaneFlags{false, false, false, true, true};
inline constexpr TTopicRenderFlags PopupFlags{true, false, true, true, true};
inline constexpr TTopicRenderFlags InlineCommentFlags{false, false, true, true, false};
inline constexpr TTopicRenderFlags ConversionFlags{false, false, false, false, true};

// Renders a topic (or, without a module, the plain text) at the end of the target. With
// a module a non-empty text goes before the topic as a paragraph of its own. True when
// the content was found (always without a module). The styles end up read-only for a
// module that is not the user's own, editable otherwise, also when the content was
// broken and the error passes on.
bool RenderTopic(RvDocument& editor, RvPart* target, TModule* module, int32_t topicId, const QString& text,
                 const TTopicRenderFlags& flags);

// Several topics under one another, each under a header line with its subject and its
// module's title (the header is no link). modules and topicIds run in parallel; texts
// may be empty or hold one text per entry. True when any content was found.
bool RenderTopicList(RvDocument& editor, RvPart* target, const std::vector<TModule*>& modules,
                     const std::vector<int32_t>& topicIds, const QStringList& texts = {});

// The title line of a dictionary or commentary entry: at the end of the target (the main
// part when null), or, when position is not negative, moved before the item at that
// position. Other kinds get no title.
void AddTopicTitle(RvDocument& editor, RvPart* target, TModule& module, int position, int32_t topicId);

// The pictures of a document in walking order (table cells included).
struct TGraphicCBHolder {
    std::vector<RvPart*> Parts;
    std::vector<int> Items;
    int Count() const { return int(Items.size()); }
};
TGraphicCBHolder CollectPictures(RvDocument& doc);

// The next (forward) or previous picture of the module, walking topic by topic from
// topicId; index is the 1-based position of the current picture in its topic (0 before
// the first; the largest int asks for the last one of the topic). On success index and
// topicId name the picture found and the answer is the document that holds it (the
// picture, with fetch, is set from it); null when there is none.
std::unique_ptr<RvDocument> GetAdjacentImage(TModule& module, bool forward, std::shared_ptr<const RvPicture>& picture,
                                             int& index, int32_t& topicId, bool fetch);

// The 1-based position of the picture at itemNo among the pictures of the document
// (walking order); 0 when that item is no picture of the part.
int ImageIndexOf(RvDocument& doc, const RvPart& part, int itemNo);

// The reader's fonts (section "general"): the study font and one per script, in the
// order of the font table that plain-text topics get.
struct TReaderFonts {
    QString Study, Greek, Hebrew, Latin, TChinese, Cyrillic, EastEur, SChinese, Thai, Korean, Arabic, Turkish, Viet,
        Japanese;
};
// studyDefault stands in for a missing font.study.name.
TReaderFonts ReadReaderFonts(const QString& studyDefault);

} // namespace RvBookUtil
