#pragma once
// The on-screen keyboard: a drop-down under the Bible search input that offers every
// character the Bible's text uses as a clickable key, so that Greek, Hebrew or other
// letters can be typed without a matching keyboard layout. Keys are links in a read-only
// rich view, one row per group of letters; combining marks stand larger between blanks.
// Two command links end it: "Backspace/Delete" and "Close". A click on a key hands its
// tag to the owner's key handler: the character code, -1 for delete, -2 for close.
#include <QLabel>
#include <functional>
#include "TPopupForm.h"

class RvReader;
class TVolume;

class TfrmVirtualKeyboard : public TPopupForm {
    Q_OBJECT
public:
    explicit TfrmVirtualKeyboard(QWidget* parent = nullptr);

    // Tags of the two command links.
    static constexpr int KeyDelete = -1;
    static constexpr int KeyClose = -2;
    // Text styles of the view.
    enum TStyle { StyleKey = 0, StyleFooter = 1, StyleSpace = 2, StyleDiacritic = 3 };

    QLabel* lblTop = nullptr;
    RvReader* rv = nullptr;
    // Called with the tag of a clicked key; set by the owner before showing.
    std::function<void(int key)> OnKey;

    // Fills the keyboard for the Bible (keys in its preferred font, else in the fallback
    // font) and fits the height to the keys, cut at the bottom of the work area of the
    // screen the window's top edge is on. Set the width and place the window first.
    void SetupForVolume(TVolume* volume, const QString& fallbackFont);
    // The height for a window whose top is at top: the wanted height, or up to the work
    // area's bottom when it would reach below it, never less than 10.
    static int FitHeight(int wanted, int top, int workAreaBottom);
};
