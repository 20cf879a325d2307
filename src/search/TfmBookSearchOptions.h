#pragma once
// The book search's options in a popup under the pane's toolbar: how words match (any,
// all, exact phrase, regular expression), case and whole words, and whether subjects,
// topic contents or both are searched. Closing the popup (its "Close" link, a click
// outside, Esc) reports through OnClosed; the pane then reads the choices back.
#include <functional>
#include <QFrame>

class QCheckBox;
class QPushButton;
class QRadioButton;

class TfmBookSearchOptions : public QFrame {
    Q_OBJECT
public:
    explicit TfmBookSearchOptions(QWidget* parent = nullptr);

    QRadioButton* optAny = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optPhrase = nullptr;
    QRadioButton* optRegEx = nullptr;
    QCheckBox* chkIgnoreCase = nullptr;
    QCheckBox* chkWholeWords = nullptr;
    QCheckBox* chkSearchSubjects = nullptr;
    QCheckBox* chkSearchContent = nullptr;
    QPushButton* lnkClose = nullptr;

    void SetSearchType(uint8_t type);
    uint8_t GetSearchType() const;
    // Shows the popup with its top left at the point (global), kept inside the screen.
    void PopupAt(const QPoint& globalTopLeft);

    std::function<void()> OnClosed;

protected:
    void hideEvent(QHideEvent* e) override;
};
