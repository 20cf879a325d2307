/*
 * Combines a constant table of setting keys with the values stored in an ini. Reads and writes
 * resolve the name through Find, which throws for an unknown one; the entry found then supplies
 * the section and, for reads, the default. Number reads pass through NumberOf and ParseInt, text
 * reads return the stored string as it is, and writes funnel into WriteText. The name index is
 * built on the first lookup and points into the table. No ini value is kept here, so a change is
 * seen at the next read.
 */
#include "zvBibleViewKeys.h"

#include <array>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include "TTntMemIniFile.h"
#include "zvErrors.h"
#include "zvLanguage.h"

namespace {

using T = TBvType;
// Goes in the fourth position of a row, the General field. The fifth marks a default taken from
// the user-interface font, and the sixth and seventh describe a numbered family: "false, false,
// true, 4" means pane section, ordinary default, members 1 to 4.
constexpr bool G = true;  // section "general"

// The catalogue. Defaults are those the options dialog shows; the renderer reads the
// same ones. Keys the dialog does not edit (the renderer's own) follow the renderer.
const TBibleViewKey Keys[] = {
    // Fonts and the pane's look.
    {"font.name", T::Text, "", false, true},
    {"font.name.others.user", T::Bool, "1"},
    {"font.name.others", T::Text, "", false, true},
    {"dbv.show.fmt", T::Bool, "1"},
    {"dbv.def.back.color", T::Color, "0xFF000005"},
    // Strong's numbers and morphology.
    {"dbv.strongs", T::Bool, "1"},
    {"dbv.strongs.instead.popup", T::Bool, "0"},
    {"dbv.strongs.dct", T::Text, "/=/"},
    {"dbv.strongs.ctrl", T::Bool, "0"},
    {"dbv.strongs.use.orig.font", T::Bool, "1"},
    {"dbv.strongs.instead", T::Bool, "0"},
    {"dbv.strongs.instead.orig", T::Bool, "0"},
    {"dbv.strongs.instead.text", T::Text, "S"},
    {"dbv.morph", T::Bool, "1"},
    {"dbv.morph.instead.popup", T::Bool, "0"},
    {"dbv.morph.ctrl", T::Bool, "0"},
    {"dbv.morph.instead", T::Bool, "0"},
    {"dbv.morph.instead.text", T::Text, "M"},
    {"dbv.morph.dct", T::Text, "/=/"},
    {"morph.case", T::Int, "0", G},
    {"font.greek.name", T::Text, "Gentium", G},
    {"font.hebrew.name", T::Text, "Cardo", G},
    // Notes, colours, sizes.
    {"dbv.footnotes", T::Bool, "1"},
    {"dbv.xrefs", T::Bool, "1"},
    {"dbv.def.link.color", T::Color, "0x008000"},
    {"dbv.def.header.color", T::Color, "0x000080"},
    {"dbv.def.hover.color", T::Color, "0x800080"},
    {"dbv.def.font.color", T::Color, "0xFF000008"},
    {"dbv.strongs.color", T::Color, "0x339933"},
    {"dbv.morph.color", T::Color, "0xFF0000"},
    {"dbv.footnotes.color", T::Color, "0x4080FF"},
    {"dbv.strongs.font.size", T::Text, "0"},
    {"dbv.morph.font.size", T::Text, "0"},
    {"strong.format", T::Text, "", G},
    {"morph.format", T::Text, "", G},
    {"dbv.no.verse.highlight.in.grab.mode", T::Bool, "0"},
    {"dbv.switchable.keys", T::Text, ""},
    // Cross-references.
    {"dbv.xrefs.color", T::Color, "0xFF8000"},
    {"dbv.xrefs.pos", T::Int, "0"},
    {"dbv.xrefs.bidi", T::Bool, "1"},
    {"dbv.xrefs.merge", T::Bool, "1"},
    {"dbv.xrefs.back.pattern", T::Text, "[%s]"},
    {"dbv.xrefs.overlay", T::Bool, "1"},
    {"dbv.xrefs.overlay.always", T::Bool, "1"},
    {"dbv.xrefs.overlay.hide.original", T::Bool, "0"},
    {"dbv.xrefs.overlay.list", T::Text, ""},
    {"dbv.xrefs.overlay.userlist", T::Text, ""},
    {"dbv.xrefs.ctrl", T::Bool, "0"},
    // Words of Jesus, added words, quotes, header and footer.
    {"dbv.thick.underline", T::Bool, "1"},
    {"dbv.woj", T::Bool, "1"},
    {"dbv.woj.color", T::Color, "0x0000FF"},
    {"dbv.added", T::Bool, "1"},
    {"dbv.added.color", T::Color, "0x808080"},
    {"dbv.added.italic", T::Bool, "1"},
    {"dbv.added.brackets", T::Bool, "0"},
    {"dbv.ot.quotes", T::Bool, "1"},
    {"dbv.ot.quotes.color", T::Color, "0x000000"},
    {"dbv.show.header.footer", T::Bool, "1"},
    {"dbv.footnotes.pos", T::Int, "0"},
    // Paragraphs and headings.
    {"dbv.paragraph.mode", T::Bool, "1"},
    {"dbv.chapter.headings.color", T::Color, "0xFF000008"},
    {"dbv.chapter.headings", T::Bool, "1"},
    {"dbv.chapter.headings.para", T::Bool, "0"},
    {"dbv.chapter.headings.alt", T::Int, "0"},
    {"dbv.chapter.headings.alt.id", T::Text, ""},
    {"dbv.paras", T::Bool, "1"},
    {"dbv.paras.para", T::Bool, "1"},
    {"dbv.paras.alt", T::Int, "0"},
    {"dbv.paras.alt.id", T::Text, ""},
    // Commentary links and inline commentaries.
    {"dbv.cmt.links", T::Bool, "1"},
    {"dbv.cmt.links.popup", T::Int, "2"},
    {"dbv.cmt.links.all", T::Bool, "1"},
    {"dbv.cmt.links.list", T::Text, ""},
    {"dbv.cmt.links.color", T::Color, "0x008080"},
    {"dbv.inline.cmts.use.backcolor", T::Bool, "1"},
    {"dbv.inline.cmts.backcolor", T::Color, "0xFFFCF2"},
    {"dbv.inline.cmts", T::Bool, "0"},
    {"dbv.inline.cmts.merge", T::Bool, "0"},
    {"dbv.inline.cmts.list", T::Text, ""},
    {"dbv.inline.cmts.after", T::Bool, "0"},
    {"dbv.inline.cmts.indent", T::Digits, "25"},
    {"dbv.inline.cmts.title", T::Bool, "1"},
    {"dbv.inline.cmts.backcolor.title", T::Color, "0xDDE8E6"},
    {"dbv.inline.cmts.color.title", T::Color, "0x008000"},
    {"dbv.inline.cmts.lighten", T::Bool, "0"},
    {"dbv.inline.cmts.lightenper", T::Int, "0"},
    {"dbv.inline.cmts.header", T::Bool, "1"},
    // Compare view.
    {"dbv.par.hide.vols", T::Bool, "0"},
    {"dbv.par.alt.clr.use", T::Bool, "1"},
    {"dbv.par.alt.clr", T::Color, "0xDAFCFA"},
    {"dbv.par.header", T::Bool, "1"},
    {"dbv.par.vertical", T::Bool, "0"},
    // Sizes and search marks of the program's general section the renderer reads.
    {"verse.numbers.font.size", T::Int, "8", G},
    {"bible.first.indent", T::Int, "20", G},
    {"suppress.search.results.underline", T::Bool, "0", G},
    {"suppress.search.results.highlight", T::Bool, "0", G},
    // Options the pane itself acts on.
    {"dbv.active.verse.color", T::Color, "0x878987"},
    {"dbv.background.image", T::Text, ""},
    {"dbv.background.style", T::Int, "0"},
    {"dbv.mwheel.moves.verse", T::Bool, "0"},
    {"dbv.verse.in.view", T::Int, "1"},
    {"dbv.lookup", T::Bool, "0"},
    {"dbv.lookup.same", T::Bool, "1"},
    {"dbv.lookup.lemma", T::Bool, "1"},
    {"dbv.lookup.ctrl", T::Bool, "0"},
    {"dbv.lookup.all", T::Bool, "0"},
    {"dbv.non.dcts.also", T::Bool, "1"},
    {"dbv.lookup.modsidx", T::Int, "0"},
    // The dictionary sets: "<Bible name>|id|id..." or "_all_volumes_|id|...", numbered
    // from 1 without gaps; absent past the last.
    {"dbv.lookup.mods.", T::Text, "", false, false, true, 0},
    {"dbv.lookupoptions.order", T::Text, "1234"},
    // Whether word-click source d (1 Strong's, 2 morphology, 3 lemma, 4 the word) is used.
    {"dbv.lookupoptions.checked.", T::Bool, "1", false, false, true, 4},
    {"dbv.lookupoptions.all", T::Bool, "1"},
    {"dbv.lookup.delay", T::Digits, "300"},
    {"custom.colors", T::Text, "", G},
};

// Maps lower-case names to table rows. The pointers stay valid because Keys has static storage.
// Names must be unique apart from case: a second row with the same name would replace the first
// here, while All() would still list both.
const QHash<QByteArray, const TBibleViewKey*>& Index()
{
    static const QHash<QByteArray, const TBibleViewKey*> index = [] {
        QHash<QByteArray, const TBibleViewKey*> h;
        for (const TBibleViewKey& k : Keys)
            h.insert(QByteArray(k.Name).toLower(), &k);
        // A family prefix ends in "." and no plain key's name does, so they never clash.
        return h;
    }();
    return index;
}

// Integers as the settings object reads them: decimal, or hexadecimal after "0x".
bool ParseInt(const QString& text, int& value)
{
    // Surrounding blanks are accepted. An empty text, or "0x" or "$" with nothing after it, ends
    // up in a conversion that fails, and value is then left untouched, which NumberOf relies on.
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.size() > 1 && t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Colours above 0x7FFFFFFF (system colours) are stored in either form.
    if (!ok || v < INT32_MIN || v > qlonglong(UINT32_MAX))
        return false;
    // Folds the upper half of the unsigned range onto negative ints with the same 32 bits:
    // "0xFF000005" is 4278190085, which becomes -16777211, the same result as the stored text
    // "-16777211".
    value = int(int64_t(v) > INT32_MAX ? int32_t(uint32_t(v)) : int32_t(v));
    return true;
}

// The stored text of the key under its full name (a numbered key's own name, not its
// family's prefix).
QString RawValue(const TTntMemIniFile& ini, const TBibleViewKey& key, QByteArrayView name, const QString& paneSection,
                 bool& present)
{
    const QString section = BibleViewKeys::SectionOf(key, paneSection);
    const QString ident = QString::fromLatin1(name);
    // Existence is reported separately so that callers can tell a key stored with an empty text
    // from one that is absent.
    present = ini.ValueExists(section, ident);
    return present ? ini.ReadString(section, ident, QString()) : QString();
}

// Shared by the boolean, integer and colour readers. It does not look at the key's Type, so a Text
// key holding digits, such as "dbv.strongs.font.size", can be read as a number too.
int NumberOf(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name)
{
    const TBibleViewKey& key = BibleViewKeys::Find(name);
    bool present = false;
    const QString raw = RawValue(ini, key, name, paneSection, present);
    int value = 0;
    // A value that is stored but not a number is treated like an absent one: "abc" under
    // "dbv.inline.cmts.indent" gives the default 25.
    if (present && ParseInt(raw, value))
        return value;
    // The result is ignored on purpose of the initial 0: a default that is not a number leaves
    // value at 0.
    ParseInt(QString::fromLatin1(key.Default), value);
    return value;
}

} // namespace

namespace BibleViewKeys {

std::span<const TBibleViewKey> All() { return Keys; }

// Tries the name as a plain key, then as a family prefix followed by a number. The reference
// returned points into the constant table, so callers may keep it.
const TBibleViewKey& Find(QByteArrayView name)
{
    const auto& index = Index();
    const QByteArray lower = name.toByteArray().toLower();
    // A bare prefix such as "dbv.lookup.mods." is in the index too, but it names a family and not
    // a stored key, so it is passed over here and ends in the exception.
    if (const auto it = index.constFind(lower); it != index.cend() && !(*it)->Numbered)
        return **it;
    // A member of a numbered family: the prefix, then a number from 1 (no leading zero).
    qsizetype digits = lower.size();
    // Walks back over the trailing digits, leaving digits at the first of them: for
    // "dbv.lookup.mods.12" it stops at 16, which splits the name into the prefix and "12".
    while (digits > 0 && lower[digits - 1] >= '0' && lower[digits - 1] <= '9')
        --digits;
    // Refusing a leading zero gives each member one spelling, so "dbv.lookup.mods.03" is not a
    // second name for member 3, and number 0 is refused as well.
    if (digits < lower.size() && lower[digits] != '0') {
        bool ok = false;
        const int n = lower.mid(digits).toInt(&ok);
        const auto it = index.constFind(lower.left(digits));
        // ok is false when the number is too large for an int. With MaxNumber 4,
        // "dbv.lookupoptions.checked.4" is found and "dbv.lookupoptions.checked.5" is not.
        if (ok && it != index.cend() && (*it)->Numbered && n >= 1 && ((*it)->MaxNumber == 0 || n <= (*it)->MaxNumber))
            return **it;
    }
    throw EZvError(QStringLiteral("Unknown Bible view setting: ") + QString::fromLatin1(name));
}

// Only joins the text; whether n belongs to the family is checked when the name reaches Find.
QByteArray Numbered(QByteArrayView prefix, int n)
{
    return prefix.toByteArray() + QByteArray::number(n);
}

QString DefaultText(const TBibleViewKey& key)
{
    // The font name is asked for at each call and not stored in the table, so the default follows
    // a change of DefaultFontName.
    return key.UiFont ? UiFontName() : QString::fromLatin1(key.Default);
}

// Uses the same parser as the stored values, so "dbv.def.back.color" gives -16777211. A default
// that is not a number gives 0.
int DefaultNumber(QByteArrayView name)
{
    int value = 0;
    ParseInt(DefaultText(Find(name)), value);
    return value;
}

// The result has each of the four digits exactly once, whatever was stored. For "4x42" the first
// loop keeps "42", dropping the x and the second 4, and the second loop appends 1 and 3, giving
// "4213".
QString WordClickOrder(const QString& stored)
{
    QString order;
    for (const QChar c : stored)
        if (c >= u'1' && c <= u'4' && !order.contains(c))
            order.append(c);
    for (char16_t d = u'1'; d <= u'4'; ++d)
        if (!order.contains(QChar(d)))
            order.append(QChar(d));
    return order;
}

QString SectionOf(const TBibleViewKey& key, const QString& paneSection)
{
    // The || binds tighter than the ?:, so either condition selects "general". A caller with no
    // pane section therefore reads and writes the general one.
    return key.General || paneSection.isEmpty() ? QStringLiteral("general") : paneSection;
}

// Text such as "true" is not a number, so it gives the key's default and not necessarily true:
// "dbv.morph.ctrl" would read as false.
bool ReadBool(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name)
{
    return NumberOf(ini, paneSection, name) != 0;
}

int ReadInt(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name)
{
    return NumberOf(ini, paneSection, name);
}

// System colours arrive from NumberOf as negative ints, for example -16777208 for "0xFF000008",
// and are converted to TColor here.
TColor ReadColor(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name)
{
    return TColor(NumberOf(ini, paneSection, name));
}

QString ReadText(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name)
{
    const TBibleViewKey& key = Find(name);
    bool present = false;
    const QString raw = RawValue(ini, key, name, paneSection, present);
    // A stored empty text is returned as empty; the default replaces only an absent key.
    return present ? raw : DefaultText(key);
}

void WriteBool(TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name, bool value)
{
    WriteInt(ini, paneSection, name, value ? 1 : 0);
}

// Colours go through here as signed decimals: -16777211 is written as "-16777211", which ParseInt
// reads back to the same number.
void WriteInt(TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name, int value)
{
    WriteText(ini, paneSection, name, QString::number(value));
}

void WriteText(TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name, const QString& value)
{
    // Find runs before the write, so an unknown name throws and stores nothing. The section comes
    // from the same SectionOf call as in reading, which keeps both sides on one place. A value
    // equal to the default is still written.
    ini.WriteString(SectionOf(Find(name), paneSection), QString::fromLatin1(name), value);
}

QString UiFontName()
{
    if (!DefaultFontName.isEmpty())
        return DefaultFontName;
    // QGuiApplication::font() needs a GUI application object. The cast yields null when there is
    // no application or only a QCoreApplication, and the fixed name below is used instead.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::font().family();
    return QStringLiteral("Sans Serif");
}

} // namespace BibleViewKeys
