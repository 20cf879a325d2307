#pragma once
// Window positions, scaling and text measuring on widgets. Every dialog and the main
// window remember their place in config.ini and come back on a visible monitor even
// after the monitor layout changed; forms laid out at 96 pixels per inch are scaled to
// the screen; panes measure texts to size columns and tips. GUI thread only.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>
#include "zvMulDiv.h"

class QFont;
class QListWidget;
class QObject;
class QScreen;
class QWidget;
class TTntMemIniFile;

// Position keys in the form's section: pos.ws (2 maximised, 0 otherwise), pos.Left,
// pos.Top, pos.Width, pos.Height: the client rectangle (without the window manager's
// frame), the normal one for a maximised form, so that a save and a load give back the
// same place whatever frame the window manager draws. Nothing without form or
// settings, or while the form is minimised (so the last normal place stays stored).
void SaveFormPos(QWidget* form, TTntMemIniFile* ini, const QByteArray& section);
// Restores the stored place. A form never saved keeps its designed bounds, or with
// fitWorkArea fills the work area less 50 pixels on each side. A maximised form comes
// back maximised over its stored normal place. Otherwise the form is moved, not
// resized, to lie within the monitors; a stored size outside the form's minimum and
// maximum sizes is taken as the nearest one the form can have. Never raises.
void LoadFormPos(QWidget* form, TTntMemIniFile* ini, const QByteArray& section, bool fitWorkArea);
// Moves a rectangle of that corner and size so that its right and bottom edges do not
// pass the largest right and bottom edges of the monitors, and its left and top are not
// negative. The corner may be any stored value, up to the integer limits.
QRect KeepOnScreen(const QPoint& topLeft, const QSize& size, const QList<QRect>& monitors);
// The bounds that fill a work area less a 50-pixel margin on each side.
QRect FitToWorkArea(const QRect& workArea);
// The monitor under the point, else the one nearest to it (the primary one without
// monitors).
QScreen* ScreenNearest(const QPoint& point);

// The sides a control keeps its distance to when its container changes size; stored on
// the widget as the dynamic property "anchors" (left and top when unset).
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
using TAnchorsArray = std::vector<TAnchors>;
TAnchors GetAnchors(const QWidget* control);
void SetAnchors(QWidget* control, TAnchors anchors);

// Records the anchors of every control under the container (first the direct children
// in order, then recursively each child's own), appending to the array. While
// recorded, a control anchored left and right loses the right anchor and one anchored
// top and bottom the bottom anchor, so that scaling does not stretch it twice.
void SaveAnchors(QWidget* container, TAnchorsArray& anchors);
// Puts the recorded anchors back in the same order.
void RestoreAnchors(QWidget* container, const TAnchorsArray& anchors);

namespace GlobalUtils {
// Scales the container's size and its children's bounds and fonts by m/d; the anchors
// are the same afterwards, also when scaling fails.
void ScaleControl(QWidget* container, int m, int d);
// ScaleControl by the container's screen's pixels per inch over 96; nothing at 96.
void ScaleForDpi(QWidget* container);
// The text's width in the font on the control's screen, plus 20.
int GetTextWidth(QWidget* control, const QFont& font, const QString& text);
// The text's height in the font on the control's screen.
int GetTextHeight(QWidget* control, const QFont& font, const QString& text);
// The text's height in the named font; without control measured for the screen. An
// empty text is measured as the 200 characters with codes 21 to 220, the font's
// representative height.
int GetControlTextHeight(QWidget* control, const QString& fontName, int fontSize,
                         const QString& text);
// Lays the check list out in as many columns as its width holds of its widest item
// plus 20 pixels; returns that count (at least 1).
int FitCheckListColumns(QListWidget* list);
}
