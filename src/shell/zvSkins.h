#pragma once
// The program's look: a skin is a palette plus an optional style sheet over the Fusion
// style, applied to the whole application. Twelve skins are built in (the settings store
// them by name); more come from skin files (".skn") that the user drops next to the
// modules. "Default" is the platform's own look and never stands in the skin list.
//
// A skin file is small UTF-8 text of our own:
//   [skin]            name=<the name shown in the Skin menu>
//   [palette]         <role>=<colour> for every group, Disabled.<role>=<colour> for the
//                     disabled group; roles by their Qt names (Window, WindowText, Base,
//                     Text, Button, ButtonText, Highlight, ...), colours as "#rrggbb"
//   [style]           the rest of the file is the style sheet
// Lines starting with ';' before [style] are comments. A file over SkinFileSizeCap, an
// unknown role or colour, a missing name, a length over SkinLengthCap, or a style sheet
// that could reach outside the skin's own folder (see ParseSkinFile) is refused as a whole.
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

// A skin as the manager keeps it.
struct TSkin {
    QString Name;
    QPalette Palette;
    QString StyleSheet;
    QString File;  // the skin file; empty for a built-in skin
};

namespace Skins {
// The platform's look.
inline const QString DefaultSkin = QStringLiteral("Default");
// The skin of a fresh installation.
inline const QString InitialSkin = QStringLiteral("Office 2007 Blue");
constexpr qint64 SkinFileSizeCap = 64 * 1024;
// The largest length (a width, a margin, a font size...) a skin's style sheet may ask for,
// in screen pixels: a skin sizes parts of the window, never the window past the screen.
constexpr int SkinLengthCap = 1000;

// The built-in skins in the order of the skin list.
const QList<TSkin>& BuiltInSkins();
// Reads a skin file's text; folder is the skin file's folder. The style sheet's url()s
// must name files inside that folder (they are made absolute, since the application
// would resolve them against its working folder); a backslash, "@import" or
// "qproperty-" anywhere in the style sheet refuses the skin, so no escape or property
// trick can reach another file. false with the reason in error when refused.
bool ParseSkinFile(const QByteArray& text, const QString& folder, TSkin& skin, QString* error = nullptr);
// The WCAG contrast ratio of two colours (1 .. 21).
double ContrastRatio(const QColor& a, const QColor& b);
}

// The application's skins. One manager per process (the application's look is one).
class TSkinManager {
public:
    static TSkinManager& Instance();

    // Built-in names, then those added from files.
    QStringList SkinList() const;
    int IndexOf(const QString& name) const;  // -1 when not listed
    const TSkin* Skin(int index) const;
    QString CurrentSkin() const { return m_current; }
    // Makes the listed skin (or "Default") the application's look; false for an
    // unknown name, which leaves the look as it is.
    bool ChooseSkin(const QString& name);
    bool ChooseSkin(int index);
    // Adds the skin of a file to the list: its position, or -1 when the file cannot be
    // read, is refused, or its name belongs to another skin. Adding the same file again
    // returns the position it already has.
    int AddSkinFromFile(const QString& path, QString* error = nullptr);
    // Back to the built-in skins and the platform's look, as a new run of the program
    // starts (a test that restarts the program in one process).
    void Reset();

private:
    TSkinManager();
    void Apply(const TSkin* skin);

    QList<TSkin> m_skins;
    QString m_current = Skins::DefaultSkin;
    QString m_platformStyle;  // the style the application started with
};
