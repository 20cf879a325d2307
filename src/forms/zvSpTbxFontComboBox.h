#pragma once
// The font box: an edit for a font family name with a drop-down button whose resizable
// list shows every installed family in its own face, the recently used fonts on top.
// Typing completes a name from the list; Enter or a pick from the list commits it
// (OnFontChanged), Esc or leaving the edit with a name that is not in the list brings
// back the name the edit had when it got the focus. The font list is the run's one
// list, copied at the first drop-down or completion, never at construction, so a dialog
// with several font boxes opens without walking the installed fonts.
#include <functional>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include "zvClasses.h"

class QLineEdit;
class QListView;
class QToolButton;
class TFontListModel;
class TPopupForm;
class TFontNameEdit;
class TFontListView;

class TSpTbxFontComboBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxRecentFonts = 10;

    explicit TSpTbxFontComboBox(QWidget* parent = nullptr);
    ~TSpTbxFontComboBox() override;

    // The font name shown. Setting it completes nothing and raises nothing.
    QString Text() const;
    void SetText(const QString& text);

    // Raised when the user commits a font: Enter on a changed name that is in the list,
    // or a pick from the list.
    std::function<void(QObject* sender, const QString& newFont)> OnFontChanged;
    // Raised for every key released in the edit, and for the Enter a pick from the list
    // stands for (so a host that moves the focus on Enter does so after a pick too).
    std::function<void(QObject* sender, int key, Qt::KeyboardModifiers modifiers)> OnKeyUp;

    // Recently used fonts, most recent first; shown above the full list while enabled.
    void SetRecentFonts(const QStringList& fonts);
    QStringList RecentFonts() const { return m_recent; }
    bool RecentFontsEnabled = true;
    // Puts a name at the front of the recent fonts (an empty name only rebuilds the rows).
    void AddRecentFont(const QString& name);

    // The size the drop-down opens with; the user's resizing is kept when it closes.
    QSize DropDownSize() const { return m_dropDownSize; }
    void SetDropDownSize(QSize size) { m_dropDownSize = size; }

    // The list's names: the recent fonts, then every family (builds the list on first use).
    QStringList Items();
    // Replaces the font list the box offers (the run's font list by default).
    void SetFontList(const TTntStringListWin9x& fonts);

    void DropDown();
    void ClosePopup();
    bool IsDroppedDown() const;

    QLineEdit* Edit() const;
    QToolButton* Button() const { return m_button; }
    QListView* ListView() const;
    TPopupForm* PopupForm() const { return m_popup; }

private:
    friend class TFontNameEdit;
    void EnsureFontList();
    void TextChanged();
    void Validate();
    void Commit();
    void PickFromList(int row);
    void SelectRowOfText();
    // Edit behaviour: return true when the event is consumed.
    bool EditKeyPress(QKeyEvent* e);
    void EditKeyRelease(QKeyEvent* e);
    void EditFocusIn(QFocusEvent* e);
    void EditFocusOut(QFocusEvent* e);
    void EditMousePressed();
    bool EditWheel(QWheelEvent* e);
    void ButtonClicked();

    TFontNameEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    TPopupForm* m_popup = nullptr;
    TFontListView* m_list = nullptr;
    TFontListModel* m_model = nullptr;
    bool m_fontsLoaded = false;
    QStringList m_recent;
    QSize m_dropDownSize{300, 450};
    QString m_textOnEnter;
    int m_charKeysDown = 0;
    bool m_selectAllPending = false;
    bool m_inChange = false;
};
