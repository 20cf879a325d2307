/*
 * Builds the application's skins and puts the chosen one in force. A skin comes either from the
 * table of key colours, which MakePalette extends to a full palette, or from a text file, which
 * ParseSkinFile checks to the end before it fills the caller's TSkin. TSkinManager holds both
 * kinds in one list, and a successful choice goes through Apply, which sets style, style sheet,
 * palette and icons for the whole QApplication. The application object must therefore exist before
 * the manager is first used, which is also when the platform's own style is noted for the way
 * back.
 */
#include "zvSkins.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include "zvReadableColor.h"
#include "zvThemeIcons.h"

namespace {
// Goes from a (t = 0) to b (t = 1) channel by channel; the result is opaque, as alpha is not
// carried over. The disabled window text of Office XP is black mixed half with #ece9d8, so its red
// is 0 * 0.5 + 236 * 0.5 = 118.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

// The colours a skin is drawn from; the palette's other roles follow from them.
struct TKeyColors {
    // The rows of BuiltIn are filled by position, so a field moved or added here has to be moved
    // or added in every row.
    const char* name;
    const char* window;
    const char* windowText;
    const char* base;
    const char* text;
    const char* button;
    const char* highlight;
    const char* highlightedText;
    const char* link;
};

QPalette MakePalette(const QColor& window, const QColor& windowText, const QColor& base, const QColor& text,
                     const QColor& button, const QColor& highlight, const QColor& highlightedText, const QColor& link)
{
    // The window's lightness alone decides which set of factors applies. Dream's #26213a gives (58
    // + 33) / 2 / 255 = 0.18 and is dark, Aluminum's #d9dadc gives 0.86 and is light.
    const bool dark = window.lightnessF() < 0.5f;
    // The arguments are window text, button, light, dark, mid, text, bright text, base and window.
    // lighter() and darker() take percentages: lighter(130) is 1.3 times as bright, darker(200)
    // half as bright. The white given for bright text is replaced below.
    QPalette p(windowText, button, button.lighter(dark ? 130 : 150), button.darker(dark ? 150 : 200),
               button.darker(dark ? 125 : 150), text, QColor(Qt::white), base, window);
    // A call without a group writes all colour groups, so these have to stay above the Disabled
    // ones, which they would otherwise overwrite.
    p.setColor(QPalette::ButtonText, windowText);
    p.setColor(QPalette::Shadow, dark ? QColor(Qt::black) : button.darker(300));
    p.setColor(QPalette::AlternateBase, Mix(base, window, 0.5));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, Mix(text, base, 0.45));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, Mix(link, text, 0.35));
    p.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::red));
    // Disabled texts stay legible, only quieter.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, Mix(windowText, window, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Text, Mix(text, base, 0.5));
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(highlight, window, 0.5));
    return p;
}

// Light skins first as the list has them; Dream, Xito and Office 2007 Black are dark.
const TKeyColors BuiltIn[] = {
    {"Aluminum", "#d9dadc", "#1b1d21", "#f4f5f6", "#1b1d21", "#cfd1d4", "#4f6585", "#ffffff", "#1f4f9a"},
    {"Athen", "#efe8dc", "#2b2418", "#fbf8f2", "#2b2418", "#e4dac8", "#7d5f32", "#ffffff", "#6b4a12"},
    {"Dream", "#26213a", "#ece8f7", "#1b1830", "#ece8f7", "#342d52", "#a48ae6", "#120d24", "#b9a4ff"},
    {"Eos", "#f6e4da", "#3a1f14", "#fffaf6", "#3a1f14", "#efd2c2", "#a9472a", "#ffffff", "#9a3412"},
    {"Human", "#ede3d2", "#2e2419", "#fffdf8", "#2e2419", "#dccbb0", "#a04f10", "#ffffff", "#8a4b0f"},
    {"Leopard", "#e8e8e8", "#111111", "#ffffff", "#111111", "#dcdcdc", "#3270d0", "#ffffff", "#1a5bc4"},
    {"Xito", "#2b2f36", "#e6e8eb", "#1f2228", "#e6e8eb", "#383d46", "#4f8fd6", "#0b0d10", "#7fb8ff"},
    {"Office XP", "#ece9d8", "#000000", "#ffffff", "#000000", "#dedbcb", "#316ac5", "#ffffff", "#0b4fb3"},
    {"Office 2003", "#d6e4f7", "#0d1f3c", "#ffffff", "#0d1f3c", "#c2d7f2", "#f9c56b", "#000000", "#1a4fa0"},
    {"Office 2007 Blue", "#dfe9f5", "#15294b", "#ffffff", "#15294b", "#c9dbf2", "#3d6fb5", "#ffffff", "#1d4e9a"},
    {"Office 2007 Black", "#3b3e44", "#eceff3", "#2a2c30", "#eceff3", "#40444a", "#e5a93a", "#111111", "#f2c46d"},
    {"Office 2007 Silver", "#e9ecf0", "#1f2633", "#fdfdfe", "#1f2633", "#d8dde5", "#5d6c85", "#ffffff", "#2d5aa0"},
};

// The added slash keeps a neighbour out: "/s/blue2/a.png" starts with "/s/blue" but is not inside
// it. Both paths have to be canonical.
bool IsInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder + u'/');
}

// Checks every url() of the style sheet and writes it back as an absolute path.
// Every length of the style sheet, in pixels as the screen shows them, stays within
// SkinLengthCap: a skin asking for a window 30,000 pixels wide makes the toolkit lay out
// and paint that much at every start and leaves a window nobody can use. Lengths without
// a unit are pixels; picture names (url(...)) and #names and colours are no lengths.
bool LengthsWithinCap(const QString& sheet, QString* error)
{
    // Without this step the colour "#300000" would read as a length of 300000 pixels. A space is
    // put in, so that the texts on both sides do not join into a new number.
    static const QRegularExpression skipped(QStringLiteral(R"(url\([^)]*\)|#[\w-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A number starts only where no letter, digit, underscore or dot precedes it, so the 2 of "h2"
    // is passed over. A minus sign is not captured: "-40px" is measured as 40.
    static const QRegularExpression length(QStringLiteral(R"((?<![\w.])(\d+(?:\.\d+)?)\s*(px|pt|em|ex|mm|cm|in)?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString plain = sheet;
    plain.replace(skipped, QStringLiteral(" "));
    for (auto it = length.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString unit = m.captured(2).toLower();
        // Based on 96 pixels to the inch: 72pt is 72 * 96 / 72 = 96 pixels. No font is known here,
        // so em and ex count as fixed 16 and 8 pixels, and 10em is 160.
        const double pixelsPer = unit == QLatin1String("pt")   ? 96.0 / 72
                                 : unit == QLatin1String("em") ? 16
                                 : unit == QLatin1String("ex") ? 8
                                 : unit == QLatin1String("mm") ? 96 / 25.4
                                 : unit == QLatin1String("cm") ? 96 / 2.54
                                 : unit == QLatin1String("in") ? 96
                                                               : 1;
        if (m.captured(1).toDouble() * pixelsPer > Skins::SkinLengthCap) {
            if (error)
                *error = QStringLiteral("the length %1 is beyond the %2 pixels a skin may ask for")
                             .arg(m.captured(0).trimmed())
                             .arg(Skins::SkinLengthCap);
            return false;
        }
    }
    return true;
}

bool ResolveUrls(QString& sheet, const QString& folder, QString* error)
{
    // Canonical like the targets below, or the prefix test would compare unlike paths when the
    // folder is reached through a link. It is empty when the folder does not exist.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) {
        if (error)
            *error = QStringLiteral("no skin folder");
        return false;
    }
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = sheet.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        qsizetype i = at + 4;
        while (i < sheet.size() && sheet.at(i).isSpace())
            ++i;
        QChar quote;
        if (i < sheet.size() && (sheet.at(i) == u'"' || sheet.at(i) == u'\''))
            quote = sheet.at(i++);
        // A quoted name runs to its own kind of quote and may hold a ")"; a bare one ends at the
        // first ")".
        const qsizetype end = quote.isNull() ? sheet.indexOf(u')', i) : sheet.indexOf(quote, i);
        if (end < 0) {
            if (error)
                *error = QStringLiteral("unterminated url()");
            return false;
        }
        const QString name = sheet.mid(i, end - i).trimmed();
        // Only plain relative names: no scheme or drive (":"), no root, no resource path.
        const bool plain = !name.isEmpty() && !name.contains(u':') && !name.startsWith(u'/');
        // canonicalFilePath() resolves links and ".." and is empty for a file that does not exist,
        // so a missing picture also fails the sheet. With the root "/s/blue", "x/../a.png" becomes
        // "/s/blue/a.png" if x exists, while "../red/a.png" becomes "/s/red/a.png" and is refused.
        const QString target = plain ? QFileInfo(root + u'/' + name).canonicalFilePath() : QString();
        if (target.isEmpty() || !IsInside(target, root)) {
            if (error)
                *error = QStringLiteral("url() outside the skin folder: ") + name;
            return false;
        }
        // Copies everything up to the name, with "url(" and an opening quote, then the path. The
        // closing quote or bracket is left at from and copied in the next round or by the final
        // mid().
        out += sheet.mid(from, i - from);
        out += target;
        from = end;
    }
    out += sheet.mid(from);
    // Only now is the caller's sheet replaced; after a failure it is as it was.
    sheet = out;
    return true;
}

// Gives an invalid colour for text it does not accept, which the caller has to test with
// isValid().
QColor ParseColor(const QString& text)
{
    const QString t = text.trimmed();
    // Only "#rgb"/"#rrggbb"/"#aarrggbb": names would depend on the platform's list.
    if (!t.startsWith(u'#'))
        return {};
    return QColor::fromString(t);
}
}

namespace Skins {
const QList<TSkin>& BuiltInSkins()
{
    // Built once, at the first call. The order of the table becomes the order, and so the index,
    // of the skins in the manager.
    static const QList<TSkin> skins = [] {
        QList<TSkin> list;
        for (const TKeyColors& k : BuiltIn) {
            TSkin s;
            s.Name = QString::fromLatin1(k.name);
            s.Palette = MakePalette(QColor(k.window), QColor(k.windowText), QColor(k.base), QColor(k.text),
                                    QColor(k.button), QColor(k.highlight), QColor(k.highlightedText), QColor(k.link));
            list.append(s);
        }
        return list;
    }();
    return skins;
}

double ContrastRatio(const QColor& a, const QColor& b) { return ReadableColor::ContrastRatio(a, b); }

// Writes to skin only after the last check, so a refused file leaves it unchanged. error may be
// null.
bool ParseSkinFile(const QByteArray& text, const QString& folder, TSkin& skin, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (text.size() > SkinFileSizeCap)
        return fail(QStringLiteral("file too large"));
    QString all = QString::fromUtf8(text);
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    QString section;
    QString name;
    QList<std::tuple<QPalette::ColorGroup, QPalette::ColorRole, QColor>> colors;
    QString sheet;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype eol = all.indexOf(u'\n', pos);
        if (eol < 0)
            eol = all.size();
        // Trimming also removes the "\r" of lines that end in CR LF.
        const QString line = all.mid(pos, eol - pos).trimmed();
        pos = eol + 1;
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            if (section == QLatin1String("style")) {
                // Everything after this heading is style sheet, so [style] has to be the last
                // section. When the heading ends the file without a line break, pos is one past
                // the end: for a text of 7 characters eol is 7 and pos 8, and min() brings it back
                // to 7.
                sheet = all.mid(std::min(pos, all.size()));
                break;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return fail(QStringLiteral("line without '=': ") + line);
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Other keys in [skin] are passed over, whereas an unknown role in [palette] fails the
        // whole file.
        if (section == QLatin1String("skin")) {
            if (key.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
                name = value;
        } else if (section == QLatin1String("palette")) {
            QString roleName = key;
            QPalette::ColorGroup group = QPalette::All;
            if (roleName.startsWith(QLatin1String("Disabled."), Qt::CaseInsensitive)) {
                group = QPalette::Disabled;
                // "Disabled." has 9 characters, so "Disabled.Text" leaves "Text" for the lookup.
                roleName = roleName.mid(9);
            }
            bool ok = false;
            const int role = roles.keyToValue(roleName.toLatin1().constData(), &ok);
            const QColor color = ParseColor(value);
            // NoRole and NColorRoles are names the enum lookup accepts, but neither is a role that
            // can be given a colour.
            if (!ok || role == QPalette::NoRole || role >= QPalette::NColorRoles || !color.isValid())
                return fail(QStringLiteral("bad palette line: ") + line);
            colors.append({group, QPalette::ColorRole(role), color});
        } else {
            return fail(QStringLiteral("line outside a section: ") + line);
        }
    }
    // The default name is refused because ChooseSkin takes it to mean no skin at all, so a skin
    // called that could not be chosen by name.
    if (name.isEmpty() || name.size() > 64 || name.compare(DefaultSkin, Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("missing or reserved skin name"));
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return fail(QStringLiteral("control character in the skin name"));
    // Has to come before the two checks below, which search the plain text: a style sheet escape
    // could spell "url(" in a way they do not find, and an import would bring in rules they never
    // see.
    if (sheet.contains(u'\\') || sheet.contains(QLatin1String("@import"), Qt::CaseInsensitive)
        || sheet.contains(QLatin1String("qproperty-"), Qt::CaseInsensitive))
        return fail(QStringLiteral("escapes, imports and properties are not allowed in a skin's style"));
    if (!LengthsWithinCap(sheet, error) || !ResolveUrls(sheet, folder, error))
        return false;
    // Roles a file leaves out come from the skin list's default skin.
    const QList<TSkin>& builtIn = BuiltInSkins();
    // The first skin of the list serves if none is called InitialSkin.
    QPalette palette = builtIn.first().Palette;
    for (const TSkin& s : builtIn)
        if (s.Name == InitialSkin)
            palette = s.Palette;
    // Applied in file order, so the later line wins. A plain role also sets the disabled group, so
    // "Disabled.Text" takes effect only below a "Text" line.
    for (const auto& [group, role, color] : colors)
        palette.setColor(group, role, color);
    skin.Name = name;
    skin.Palette = palette;
    skin.StyleSheet = sheet.trimmed();
    return true;
}
}

TSkinManager& TSkinManager::Instance()
{
    static TSkinManager manager;
    return manager;
}

// Without an application the name stays empty, and Apply(nullptr) then leaves the style as it is.
TSkinManager::TSkinManager() : m_skins(Skins::BuiltInSkins())
{
    if (qApp && qApp->style())
        m_platformStyle = qApp->style()->name();
}

QStringList TSkinManager::SkinList() const
{
    QStringList names;
    for (const TSkin& s : m_skins)
        names.append(s.Name);
    return names;
}

int TSkinManager::IndexOf(const QString& name) const
{
    for (int i = 0; i < m_skins.size(); ++i)
        if (m_skins.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into m_skins, so it must not be kept across AddSkinFromFile or Reset, which
// change the list.
const TSkin* TSkinManager::Skin(int index) const
{
    return index >= 0 && index < m_skins.size() ? &m_skins.at(index) : nullptr;
}

bool TSkinManager::ChooseSkin(const QString& name)
{
    if (name.compare(Skins::DefaultSkin, Qt::CaseInsensitive) == 0) {
        Apply(nullptr);
        return true;
    }
    // An unknown name becomes index -1, for which Skin() gives null, so the result is false and
    // the current skin stays.
    return ChooseSkin(IndexOf(name));
}

bool TSkinManager::ChooseSkin(int index)
{
    const TSkin* skin = Skin(index);
    if (!skin)
        return false;
    Apply(skin);
    return true;
}

// Null means going back to the platform's look.
void TSkinManager::Apply(const TSkin* skin)
{
    const QString name = skin ? skin->Name : Skins::DefaultSkin;
    // What is in force is judged by name and style sheet; when both agree, style and palette are
    // not touched.
    if (name == m_current && qApp->styleSheet() == (skin ? skin->StyleSheet : QString()))
        return;
    // Switching the style re-polishes every widget: only when it really changes.
    const QString style = skin ? QStringLiteral("fusion") : m_platformStyle;
    if (!style.isEmpty() && qApp->style()->name().compare(style, Qt::CaseInsensitive) != 0)
        if (QStyle* s = QStyleFactory::create(style))
            qApp->setStyle(s);
    const QString sheet = skin ? skin->StyleSheet : QString();
    if (qApp->styleSheet() != sheet)
        qApp->setStyleSheet(sheet);
    // An empty palette falls back on the style's and the platform's own colours.
    qApp->setPalette(skin ? skin->Palette : QPalette());
    // Has to follow setPalette(): it reads back the palette now in force, which for the platform's
    // look is known only after the call.
    ThemeIcons::FollowPalette(qApp->palette().color(QPalette::Window).lightnessF() < 0.5f);
    m_current = name;
}

// Returns the skin's index, or -1 with the reason in error. The skin is only listed; choosing it
// is a separate call.
int TSkinManager::AddSkinFromFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    // A file already listed is not read again, so its later changes are not picked up while it
    // stays in the list.
    for (int i = 0; i < m_skins.size(); ++i)
        if (!m_skins.at(i).File.isEmpty() && m_skins.at(i).File == file)
            return i;
    QFile f(file);
    if (!info.isFile() || info.size() > Skins::SkinFileSizeCap || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the skin file or it is too large");
        return -1;
    }
    TSkin skin;
    // Reading one byte more than the cap lets ParseSkinFile refuse a file that has grown since its
    // size was checked.
    if (!Skins::ParseSkinFile(f.read(Skins::SkinFileSizeCap + 1), info.absolutePath(), skin, error))
        return -1;
    // Names have to be unique regardless of case, because IndexOf returns the first match and a
    // second skin of that name could not be reached by it.
    if (IndexOf(skin.Name) >= 0) {
        if (error)
            *error = QStringLiteral("another skin has this name");
        return -1;
    }
    skin.File = file;
    m_skins.append(skin);
    return int(m_skins.size()) - 1;
}

// Skins added from files leave the list, so their indexes no longer hold and AddSkinFromFile will
// read those files anew.
void TSkinManager::Reset()
{
    Apply(nullptr);
    m_skins = Skins::BuiltInSkins();
}
