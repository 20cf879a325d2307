#pragma once
// Turns a plain combo box into a font list: every item is drawn in its own face, the
// list is filled with the installed families at its first drop-down (not before, so a
// dialog with such boxes opens at once), drops down 400 pixels wide and is kept inside
// the screen at the right. The Bible texts list uses it as its in-place font editor.
#include <QObject>
#include <QPointer>

class QComboBox;

class TDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr int DropDownWidth = 400;

    // Makes a delegate owned by the combo box and takes over the box's drawing and drop-
    // down; attaching twice returns the first delegate.
    static TDelegate* Attach(QComboBox* combo);

    bool FontsLoaded() const { return m_fontsLoaded; }
    // Fills the box with the font names unless done already; the text the box shows stays.
    void LoadFonts();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    explicit TDelegate(QComboBox* combo);
    void FitDropDown(QWidget* dropDown);

    QPointer<QComboBox> m_combo;
    bool m_fontsLoaded = false;
};
