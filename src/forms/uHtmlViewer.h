#pragma once
// "Information": the window that shows a module's information text (a Bible's about
// text with its version, identifier and file path). Its text loader serves other
// dialogs too: an information text may be HTML, RTF or plain text, and the loader tells
// which by looking at it. Clicked items whose tag or text holds a web or mail address
// open it in the desktop's browser or mail program; nothing else is opened.
#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RvReader;

class TfrmHtmlViewer : public QDialog {
    Q_OBJECT
public:
    // The one window of the run, made on first use and centred on its owner when shown.
    static TfrmHtmlViewer* EnsureCreated(QWidget* owner = nullptr);
    static TfrmHtmlViewer* Instance();
    static void FreeInstance();

    // Shows the text in the view (added to what it holds), or, without one, in this
    // window's own reader after clearing it. HTML whose meta element names a Windows
    // code page ("charset=win1253") is converted from it first; a text with RTF words
    // is RTF (a bare body gets the standard frame, Arial 10 points); anything else is
    // plain text, shown as one paragraph with line breaks and runs of blanks as single
    // blanks. The view then opens clicked web and mail addresses.
    void LoadText(const QByteArray& text, RvReader* view = nullptr);
    static void LoadTextInto(RvReader& view, QByteArray text);
    // The same reading of the text, appended and laid out, without the link rule: for
    // views that are edited (a module's properties).
    static void AddInfoText(RvReader& view, QByteArray text);
    // An information text that begins with "@" names a reference instead of a text
    // (the "@" removed). No reference is shown: the window keeps what it showed.
    void LoadReference(const QByteArray& text);

    // A module's details under the text: version, identifier and file path (shown),
    // the new-version caption hidden.
    void ShowModuleDetails(const QString& version, const QString& id, const QString& path);

    RvReader* reader = nullptr;
    QLabel* lblVerInfo = nullptr;
    QLabel* lblModuleVersion = nullptr;
    QLabel* lblVer = nullptr;
    QLabel* lblIdentifier = nullptr;
    QLabel* lblID = nullptr;
    QLabel* lblFilePath = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit TfrmHtmlViewer(QWidget* owner);
};
