#pragma once
// The RTF reader's inner workings: group state, destinations and control words. Only
// RvRtfReader uses it.
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <QHash>
#include <vector>
#include "RvRtfBuilder.h"
#include "RvRtfLexer.h"
#include "RvRtfReader.h"

namespace RvRtfDetail {

enum class Dest : uint8_t {
    Text, Skip, FontTable, ColorTable, FieldInst, Pict, Bookmark,
    ZvItem, ZvName, ZvCp, ZvSheet, ZvTextStyle, ZvParaStyle, ZvSheetProps, NestProps,
};

enum class Op : uint8_t {
    None, Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U,
    FontTbl, ColorTbl, F, FCharset, Red, Green, Blue,
    Plain, Fs, B, I, Ul, Uld, Uldash, Uldb, Ulth, Ulwave, Ulnone, Ulc, Strike, Cf, Cb, Highlight,
    Super, Sub, NoSuperSub, Up, Dn, Expnd, Expndtw, Ltrch, Rtlch, V, Protect,
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, RtlPar, LtrPar,
    BrdrT, BrdrB, BrdrL, BrdrR, Box, Brdrs, Brdrdb, Brdrth, Brdrdot, Brdrdash, Brdrnone, Brdrw,
    Brdrcf, Brsp, Cbpat, Tx, Tqr, Tqc,
    Par, Line, Tab, Page, Cell, NestCell, Row, NestRow, Intbl, Itap, Trowd, Cellx,
    Clmgf, Clmrg, Clvmgf, Clvmrg, Clcbpat, Clvertalt, Clvertalc, Clvertalb, ClwWidth, ClftsWidth,
    Trleft, Trgaph, Trrh, Trpaddl, Trspdl, TrBrdr,
    Footnote, FtnAlt,
    Field, FldInst, FldRslt, Pict, PngBlip, JpegBlip, EmfBlip, Wmetafile, Dibitmap, Wbitmap,
    Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley, BkmkStart, NestTableProps, ShpPict,
    Emdash, Endash, Lquote, Rquote, Ldblquote, Rdblquote, Bullet, Emspace, Enspace, Qmspace,
    Zwj, Zwnj, Ltrmark, Rtlmark,
    Skip, Keep,
    ZvItem, ZvName, ZvCp, ZvSheet, ZvTs, ZvPs, ZvTextStyle, ZvParaStyle, ZvSheetProps,
    ZvBw, ZvBc, ZvCw, ZvCh, ZvCc, ZvIw, ZvIh, ZvObj,
    ZvTopt, ZvTbw, ZvTcolor, ZvTbrw, ZvTbrc, ZvTcbw, ZvTcbc, ZvThs, ZvTvs, ZvTpad, ZvThrw, ZvTvrw,
    ZvThrc, ZvTvrc, ZvTl, ZvE,
};

// Control words the reader knows.
const std::unordered_map<std::string_view, Op>& Words();

struct CharProps {
    int font = -1;
    int size = 24;
    bool bold = false, italic = false, strike = false, hidden = false, protect = false;
    RvUnderline ul = RvUnderline::None;
    int ulColor = -1, fg = -1, bg = -1;
    RvColor highlight = RvColorNone;
    RvVAlign valign = RvVAlign::Normal;
    int up = 0;
    int spacing = 0;
    RvBiDi bidi = RvBiDi::Default;
};

struct ParaProps {
    RvAlign align = RvAlign::Left;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    RvBiDi bidi = RvBiDi::Default;
    RvBorder border;
    int borderColor = -1;
    int back = -1;
    std::vector<RvTab> tabs;
    RvAlign nextTab = RvAlign::Left;
    bool intbl = false;
    int itap = 1;
};

struct State {
    CharProps c;
    ParaProps p;
    Dest dest = Dest::Text;
    bool destStart = false;  // this group opened its destination
    int uc = 1;
    int borderTarget = 0;    // 1 paragraph border, 2 row or cell border being described
};

struct Font {
    QString name;
    int charset = 1;
};

struct Field {
    int depth = 0;          // group depth of the \field group
    int resultDepth = -1;   // depth of its \fldrslt group while inside it
    QByteArray inst;
    bool ready = false;     // instruction parsed
    bool isLink = false;
    QByteArray target, extras, tag;
    QString itemName;
    bool hooked = false;
    int hookStyle = -1;
};

struct Pict {
    QByteArray format;
    QByteArray data;
    int nibble = -1;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
};

}  // namespace RvRtfDetail

class RvRtfParser {
public:
    RvRtfParser(const QByteArray& rtf, RvDocument& doc, RvPart& target, const RvRtfReadOptions& opt);
    void Run();
    int FirstNewItem() const { return m_builder.FirstNewItem(); }
    bool IsNative() const { return m_native; }

private:
    using State = RvRtfDetail::State;
    using Dest = RvRtfDetail::Dest;

    void EndParagraphAtEnd();
    void GroupStart();
    void GroupEnd();
    void EndDestination(const State& closing);
    void Word(QByteArrayView name, bool hasParam, int param);
    void Symbol(char c);
    void TextBytes(QByteArrayView bytes);
    void HexByte(uchar b);
    void FlushBytes();
    void AppendChar(char32_t ch);
    void AppendString(QStringView s);
    bool CharWord(int op, bool hasParam, int param);
    bool ParaWord(int op, bool hasParam, int param);
    bool TableWord(int op, bool hasParam, int param);
    bool PictWord(int op, int param);
    bool NativeWord(int op, int param);
    void SetDest(Dest d);

    // Styles.
    int CurrentTextStyle();
    int CurrentParaStyle();
    int LinkStyle(int computed);
    RvColor ColorAt(int index, RvColor def) const;
    int CodePage() const;
    const RvRtfDetail::Field* ActiveLink() const;
    void ParseFieldInst(RvRtfDetail::Field& f);
    void EndParagraph();
    int Level() const;

    // Destinations.
    void CommitFont();
    void FinishPict();
    void FinishZvItem();
    void StartNote();
    void FinishNote();
    void ApplyNativeSheet();
    int MapNativeText(int no);
    int MapNativePara(int no);

    RvRtfLexer m_lex;
    RvDocument& m_doc;
    RvStyleSheet& m_sheet;
    const RvRtfReadOptions& m_opt;
    RvRtfBuilder m_builder;
    // Where content goes: the main builder, or the builder of the note being read.
    RvRtfBuilder* m_b = &m_builder;
    struct Note {
        std::unique_ptr<RvPart> part;
        std::unique_ptr<RvRtfBuilder> builder;
        int depth = 0;           // group depth of the note's group
        bool endnote = false;
        int paraNative = -1, itemStyle = -1;  // the main text's native state, restored after
    };
    std::optional<Note> m_note;

    std::vector<State> m_stack;
    State m_st;
    int m_depth = 0;         // real group depth (beyond kMaxDepth no state is kept)
    bool m_star = false;     // "\*" seen at the start of the current group
    int m_skipDepth = -1;    // skipping everything until the group at this depth ends
    bool m_skipNextGroup = false;

    QHash<int, RvRtfDetail::Font> m_fonts;
    int m_deff = 0, m_ansiCp = 1252;
    int m_curFont = 0;
    QByteArray m_fontBytes;
    bool m_fontCharsetSeen = false;
    std::vector<RvColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;      // text bytes waiting to be decoded
    QString m_decoded;
    int m_ucSkip = 0;

    std::vector<RvRtfDetail::Field> m_fields;
    RvRtfDetail::Pict m_pict;
    QByteArray m_destText;   // bookmark names, native groups
    RvRtfItemInfo m_zvi;
    bool m_zviObj = false;
    QByteArray m_zvName;

    RvRtfRowDef m_rowDefs[17];
    RvRtfCellDef m_cellDef;
    int m_rowLevel = 1;

    // Style caches: character/paragraph property hashes to style numbers.
    bool m_charDirty = true;
    int m_curText = 0;
    QHash<QByteArray, int> m_textCache;
    QHash<QByteArray, int> m_paraCache;

    bool m_native = false;
    std::vector<RvTextStyle> m_nativeText;
    std::vector<RvParaStyle> m_nativePara;
    std::vector<int> m_nativeTextMap, m_nativeParaMap;
    bool m_sheetSeen = false;
    int m_itemStyle = -1;    // native style of the item being read
    int m_paraNative = -1;   // native paragraph style of the paragraph being read
};
