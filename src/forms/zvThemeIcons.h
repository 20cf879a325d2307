#pragma once
// Pictures for toolbar commands from the desktop's icon theme, looked up by their
// freedesktop names. A desktop without a theme of its own (a bare X server, a window
// manager without settings) gets the icon theme the program installs with it. Lists of
// books and passages mark each entry's testament with a picture of the program's own. A bar
// whose commands got pictures shows pictures only, with the command's text as the
// button's tooltip; a command the theme has no picture for keeps its caption. Menus
// are not touched: they show every caption beside the picture.
#include <QIcon>
#include <QString>
#include <QStringList>

class QToolBar;

namespace ThemeIcons {
// The theme installed with the program, used when the desktop names none.
inline const QString FallbackTheme = QStringLiteral("breeze");

// Makes the icon theme usable: the desktop's, with the installed theme behind it.
void SetUpTheme();
// With the installed theme in use, its dark variant on a dark palette (pictures drawn
// for light backgrounds vanish on dark ones) and the light one otherwise.
void FollowPalette(bool dark);
// The freedesktop name of the picture for a command (by object name); empty for none.
QString IconNameFor(const QString& objectName);
// The object names of the commands that have a picture.
QStringList CommandsWithPictures();
// Gives the bar's commands their pictures; a bar that showed captions only shows
// pictures with tooltips from then on. Commands added later get their pictures too.
void Apply(QToolBar* bar);
// The picture of a book of the Old (books 1 to 39) or the New Testament, as lists of
// books and passages show beside their entries; books outside 1..66 have none.
QIcon TestamentIcon(int book);
}
