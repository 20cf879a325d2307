#pragma once
// Small geometry steps that dialogs run after the language manager has replaced their
// captions: a longer caption in another language must still fit, so a few controls are
// moved or resized by fixed gaps (10 pixels right of an anchor and inside the parent's
// right edge, 6 pixels left of and below an anchor, 20 pixels around a button caption).
// They work on plain geometry (left, top, width, height, parent width), keep no state and
// suit controls placed by hand, not those a Qt layout manages.
//
// The sums are checked: an overflow raises EZvError("Integer overflow"); real control
// geometry never gets there.
class QAbstractButton;
class QWidget;

// When the control reaches beyond its parent's width, it is narrowed to end 10 pixels
// inside the parent; a control that fits keeps its width.
void FitWidthToParent(QWidget* control);
// The control's left becomes 10 pixels right of the anchor's right edge.
void PlaceRightOf(const QWidget* anchor, QWidget* control);
// The control's left becomes x + 10 (x: the width of the widest label of a column).
void PlaceRightOfPos(int x, QWidget* control);
// A narrower control widens to width; a wider one is left alone.
void EnsureMinWidth(QWidget* control, int width);
// The button's width becomes its caption's width as drawn + 20; with onlyGrow a button
// that is already wide enough keeps its width.
void FitButtonToCaption(QAbstractButton* button, bool onlyGrow);
// The control's right edge ends 6 pixels left of the anchor.
void PlaceLeftOf(QWidget* control, const QWidget* anchor);
// The control's right edge lines up with the anchor's right edge.
void AlignRightEdge(const QWidget* anchor, QWidget* control);
// The control's top becomes 6 pixels below the anchor's bottom edge.
void PlaceBelow(const QWidget* anchor, QWidget* control);
// The width of a caption as a button draws it (the mnemonic "&" not counted).
int CaptionWidth(const QAbstractButton* button);
