#pragma once
// The program's one shared data module: the style sheets that every Bible view, verse
// list and reading plan copies, the reading-plan pictures, and the hook that turns each
// hyperlink of loaded RTF or HTML into the item's tag. It holds no widgets; the views
// copy its sheets into their own documents.
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QImage>
#include <QString>
#include "RvDocument.h"
#include "RvRtfReader.h"

class TdataMod {
public:
    TdataMod();

    // Bible views: 21 text styles, 14 paragraph styles, hover colour 0x0080FF. The
    // renderers address these styles by number.
    RvStyleSheet rvsBibleDef;
    // Verse lists: 4 text styles, 2 paragraph styles.
    RvStyleSheet rvsVerseList;
    // Study-module topics (dictionary entries, commentaries, books): the sheet a topic's
    // RTF adds its styles to; popups copy it so that their hooks stay their own.
    RvStyleSheet rvsBookDef;
    // Reading plans: 6 text styles, 6 paragraph styles; read only, copied into the view.
    RvStyleSheet rvsReadingPlan;
    // 25 x 25 reading-plan pictures: 0 marks the start of a session, 1 its stop.
    std::vector<QImage> imgListRP25x25;

    // A fresh sheet for one view, holding copies of the shared styles.
    std::shared_ptr<RvStyleSheet> CopyBibleStyle() const;
    std::shared_ptr<RvStyleSheet> CopyVerseListStyle() const;
    std::shared_ptr<RvStyleSheet> CopyBookStyle() const;
    // Picture n of imgListRP25x25 as a document picture (made once, then shared).
    std::shared_ptr<const RvPicture> ReadingPlanPicture(int index) const;

    // The read-hyperlink handler: the item's tag becomes the link target unchanged. For a
    // link found in plain text (RvLoadFormat::Url) the text style becomes the one
    // UrlLinkStyle answers, when that is installed.
    void ReadHyperlink(const QByteArray& target, const QByteArray& extras, RvLoadFormat format, int& styleNo,
                       QByteArray& tag, QString& itemName) const;
    // ReadHyperlink as the hook that views and readers take.
    RvReadHyperlinkHook ReadHyperlinkHook() const;
    // The hyperlink style the editor's insert-hyperlink action uses; installed by the shell.
    std::function<int()> UrlLinkStyle;

private:
    mutable std::vector<std::shared_ptr<const RvPicture>> m_rpPictures;
};

// The data module of the run, built on first use (GUI thread).
TdataMod& dataMod();
