#pragma once
// The verse-reference edit: a single-line edit that, while the user types, asks its host
// for suggestions (OnPopulate) and shows them in a drop-down list under the edit; Enter
// or a click picks one (OnSelectedItem). A verse chosen from the book, chapter and verse
// picker of the edit's button is reported through OnVerseClick.
#include <QLineEdit>
#include <QListWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TPopupForm;

// The suggestions: texts shown in the list, each with a number only the host reads (a
// book number, a verse index).
class TSuggestionList {
public:
    int Count() const { return int(m_texts.size()); }
    bool IsEmpty() const { return m_texts.isEmpty(); }
    const QString& Strings(int index) const { return m_texts.at(index); }
    qintptr Data(int index) const { return m_data.at(size_t(index)); }
    int Add(const QString& text, qintptr data = 0)
    {
        m_texts.append(text);
        m_data.push_back(data);
        return Count() - 1;
    }
    void Clear()
    {
        m_texts.clear();
        m_data.clear();
    }
    const QStringList& Texts() const { return m_texts; }

private:
    QStringList m_texts;
    std::vector<qintptr> m_data;
};

// The list inside the drop-down: follows the mouse and picks on release.
class TVSEListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TVSEListBox(QWidget* parent = nullptr);
    std::function<void()> OnPick;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TVerseSelectEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TVerseSelectEdit(QWidget* parent = nullptr);
    ~TVerseSelectEdit() override;

    std::function<void(TVerseSelectEdit* sender, const QString& text, TSuggestionList& items)> OnPopulate;
    std::function<void(TVerseSelectEdit* sender, const TSuggestionList& items, int itemIndex)> OnSelectedItem;
    // Raised by the verse picker of the edit's button with book, chapter and verse.
    std::function<void(TVerseSelectEdit* sender, uint16_t bi, uint16_t ci, uint16_t vi)> OnVerseClick;
    // Raised for every released key, before the edit's own handling of it.
    std::function<void(TVerseSelectEdit* sender, int key, Qt::KeyboardModifiers modifiers)> OnKeyUp;

    // The book, chapter and verse picker of the edit's drop-down button, made by the
    // run's IBibleMenuFactory when the edit is created; a picker reports its choice
    // through VerseClicked. The picker is a popup window that places itself when shown at
    // the point it was moved to. Without a factory there is no button.
    QWidget* BibleMenu() const { return m_menu; }
    QAction* DropDownButton() const { return m_button; }
    // Opens the picker under the edit (the button's click).
    void DropDown();

    TVSEListBox* ListBox() const { return m_list; }
    TPopupForm* PopupForm() const { return m_popup; }
    const TSuggestionList& Items() const { return m_items; }

    // Placeholder shown while the edit is empty.
    QString TextWhenEmpty() const { return placeholderText(); }
    void SetTextWhenEmpty(const QString& text) { setPlaceholderText(text); }

    // Closes the suggestion drop-down when it shows.
    void ClosePopup();
    bool GetPopupVisible() const;
    bool PopupVisible() const { return GetPopupVisible(); }
    // Sets the text without leaving suggestions for it.
    void SetTextEx(const QString& text);
    // Reports a verse chosen in the picker.
    void VerseClicked(uint16_t bi, uint16_t ci, uint16_t vi);
    // Rows the drop-down shows at most, and the height of one row.
    int RowLimit() const { return m_itemHeight; }
    int ItemHeight() const { return m_itemHeight; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Populate();
    void ShowOrResizePopup();
    int PopupHeight() const;
    void PickFromList();
    void PickWithEnter();

    TPopupForm* m_popup = nullptr;
    TVSEListBox* m_list = nullptr;
    QWidget* m_menu = nullptr;
    QAction* m_button = nullptr;
    TSuggestionList m_items;
    int m_itemHeight = 17;
};
