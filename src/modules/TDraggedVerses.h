#pragma once
// What is dragged from the Bible tree, the search results and the verse lists: verse
// ranges with the volume each was taken from. It travels as the drag's data and is
// freed with the drag.
#include <vector>
#include <QMimeData>

class TVolume;

struct TDraggedVerse {
    int First = 0;  // verse index
    int Last = 0;   // verse index, or 0 for the first verse alone
    TVolume* Volume = nullptr;
};

class TDraggedVerses : public QMimeData {
public:
    // The format that tells drop targets this drag carries verses.
    static QString MimeType() { return QStringLiteral("application/x-zelvora-verses"); }

    TDraggedVerses() { setData(MimeType(), QByteArray()); }
    explicit TDraggedVerses(std::vector<TDraggedVerse> verses) : TDraggedVerses() { Verses = std::move(verses); }

    // The verses of a drag's data, or nullptr when it carries none.
    static const TDraggedVerses* From(const QMimeData* data) { return dynamic_cast<const TDraggedVerses*>(data); }

    std::vector<TDraggedVerse> Verses;
};
