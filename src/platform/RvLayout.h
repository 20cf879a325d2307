#pragma once
// Lays a document out through QTextDocument and maps between the two: every item gets
// a range of QTextDocument positions, so that a point of the view leads to an item
// and an offset, and an item to its place on the page. Widget-free: the views
// (RvReader, RvEditor) paint and edit the QTextDocument; printing can use it alone.
//
// An editor changes the QTextDocument directly; ReadBack turns the edited text into a
// new model. The formats carry everything needed for that (style numbers, tags,
// checkpoints, whole object items), so it needs no earlier model.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include <QTextDocument>
#include "RvDocument.h"
#include "RvRtfReader.h"

class QPainter;
class QTextTable;
class RvObjectHandler;

struct RvLayoutEntry {
    int pos = 0;     // first QTextDocument position of the item (after its line separator)
    int len = 0;     // characters of the item (1 for objects, 0 for empty text)
    RvPart* part = nullptr;
    int item = -1;
};

// Draws a picture into a rectangle (the smooth scaler installs itself here at start-up).
using RvPictureDrawer = std::function<void(QPainter&, const QRectF&, const RvPicture&)>;

class RvLayout {
public:
    RvLayout();
    ~RvLayout();
    RvLayout(const RvLayout&) = delete;
    RvLayout& operator=(const RvLayout&) = delete;

    QTextDocument& Doc() { return *m_doc; }
    const QTextDocument& Doc() const { return *m_doc; }
    int Ppi() const { return m_ppi; }
    double Scale() const;

    // Rebuilds the QTextDocument from the model at this zoom (pixels per inch).
    void Build(RvDocument& doc, int ppi);
    // Lays out again only items [from, from + newCount) of the model's main part, which
    // replaced oldCount items there, all of them tables: a table stands as a block of its
    // own, so what lies around it keeps its layout (Qt lays a whole table out again for a
    // change in any cell). False, with nothing changed, when the items do not qualify;
    // the caller builds the whole layout then.
    bool ReplaceTables(int from, int oldCount, int newCount);
    // The model of the (edited) QTextDocument; the map then points into `doc`.
    void ReadBack(RvDocument& doc);
    // Appends any QTextDocument (imported HTML) to a part; formats without this
    // layer's properties become styles of the sheet (derived from `base`).
    static void ReadDocument(QTextDocument& source, int ppi, RvDocument& doc, RvPart& target,
                             const RvTextStyle* base = nullptr, const RvReadHyperlinkHook& hook = {});

    // The item at a QTextDocument position (objects and text; not empty items).
    const RvLayoutEntry* EntryAt(int pos) const;
    const RvLayoutEntry* EntryOf(const RvPart* part, int item) const;
    // The first item starting in [from, to), empty items included.
    const RvLayoutEntry* FirstEntryIn(int from, int to) const;
    const std::vector<RvLayoutEntry>& Entries() const { return m_entries; }

    // The look a link item takes under the mouse (an overlay format for the view).
    QTextCharFormat HoverFormat(const RvLayoutEntry& e) const;

    // Whether each text carries its item's identity (style, tag, checkpoint) in its
    // format, which ReadBack needs. A view that is never edited leaves it off: texts of
    // one style then share one format, so the document keeps far fewer formats and lays
    // runs of a style out as one.
    bool KeepItemProperties = true;

    // Drawing of pictures and controls inside the document.
    static RvPictureDrawer& PictureDrawer();
    std::function<void(QPainter&, const QRectF&, QObject* control)> ControlDrawer;

private:
    friend class RvLayoutBuilder;
    friend class RvLayoutReader;
    friend class RvObjectHandler;
    void Index();
    RvDocument* m_model = nullptr;
    std::unique_ptr<QTextDocument> m_doc;
    std::unique_ptr<RvObjectHandler> m_objects;
    int m_ppi = 96;
    std::vector<RvLayoutEntry> m_entries;  // sorted by pos
    std::unordered_map<const RvPart*, std::vector<int>> m_byPart;  // item -> entry index
};
