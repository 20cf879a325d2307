#pragma once
// The find dialog `TFindDialogEx` and the replace dialog `TReplaceDialogEx`: non-modal
// windows with the interface of the common find and replace dialogs (the texts, an option
// set, OnFind, OnReplace, OnClose, Execute). The option set keeps the common layout:
// bit 0 down, 5 match case, 7 up/down disabled, 9 replace, 10 replace all, 11 whole word.
// Which replace button was pressed last is remembered for the whole process: the replace
// dialog reports it with its options.
#include <functional>
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace FindOptions {
enum : unsigned {
    Down = 1u << 0,
    MatchCase = 1u << 5,
    DisableUpDown = 1u << 7,
    Replace = 1u << 9,
    ReplaceAll = 1u << 10,
    WholeWord = 1u << 11,
};
}

class TFindDialogEx : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialogEx(QWidget* parent = nullptr);
    ~TFindDialogEx() override;

    QString FindText() const;
    void SetFindText(const QString& text);
    QString ReplaceText() const;
    void SetReplaceText(const QString& text);
    virtual unsigned Options() const;
    void SetOptions(unsigned options);
    // Shows the window without waiting; always true.
    bool Execute();

    std::function<void(TFindDialogEx* sender)> OnFind;
    std::function<void(TFindDialogEx* sender)> OnReplace;
    std::function<void(TFindDialogEx* sender)> OnClose;

    // What the last replace button was, for the whole process: 0 none, else the bit.
    static unsigned LastReplaceKind;

    QLabel* lblFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QLabel* lblReplace = nullptr;
    QLineEdit* txtReplace = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    QPushButton* cmdCancel = nullptr;
    QWidget* pnlOptions = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QGroupBox* grpDirection = nullptr;
    QRadioButton* optUp = nullptr;
    QRadioButton* optDown = nullptr;

protected:
    void reject() override;
    void ShowReplaceRow(bool shown);
    void ReplaceClicked(unsigned kind);
};

class TReplaceDialogEx : public TFindDialogEx {
    Q_OBJECT
public:
    explicit TReplaceDialogEx(QWidget* parent = nullptr);
    unsigned Options() const override;
};
