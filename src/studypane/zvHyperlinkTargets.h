#pragma once
// The link targets and default link texts the hyperlink dialog writes. Kept apart from
// the dialog so that every form of target can be checked without a window:
//   Bible   "zv://bible." name "?id=" range        (name "*": the default Bible)
//   topic   "zv://" [kind "."] module "?" topic ["&popup=" mode] ["#" anchor ["-" [end]]]
// Subjects and anchors are escaped (GlobalUtils::EscapeLinkValue, ZvLinks::EscapeAnchor)
// so that "&", "=", "#", "|" and "%" in them survive the reader's grammar.
#include <cstdint>
#include <QByteArray>
#include <QString>
#include "TModule.h"
#include "zvConst.h"

namespace HyperlinkTargets {

// The Bible link: volume name (file name without extension), "*" or empty for the
// default Bible.
QByteArray BibleTarget(const QString& bibleName, const TBCVR& range);

// The kind word a topic link of a module of that kind starts with: "bk", "dct", "cmt",
// "map"; empty for kinds that have none (reading plans, virtual books).
QByteArray KindWord(TModuleKind kind);

struct TTopicTarget {
    QByteArray Kind;         // KindWord, empty for a link into the link's own module
    QString Module;          // the module id, or "[self]"
    bool UseTopicId = true;  // "tid=" + TopicId instead of the subject
    int32_t TopicId = 0;
    bool Commentary = false; // the subject is the topic's verse range
    QString Subject;
    TBCVR Range;
    int PopupMode = 1;       // 1, the default, is not written
    QString Anchor;          // empty: no anchor part
    bool UntilNext = false;  // "-" alone: up to the next anchor
    QString AnchorEnd;       // "-" + the end anchor
};
QByteArray TopicTarget(const TTopicTarget& t);

// The default text of a link. `format` is the user's setting: filled with the module's
// abbreviation and the topic's name (its subject, or its range's display text for a
// commentary) through the checked formatter; one that does not fit two texts gives way
// to "%s: %s".
QString DefaultTopicText(const QString& format, const QString& abbrev, const QString& name);

} // namespace HyperlinkTargets
