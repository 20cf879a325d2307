#pragma once
// The page setup dialog: margins (millimetres, mirrored or not), orientation, paper and
// paper source of the printer, and the page header and footer with their places. Made
// once and kept; LoadFrom fills it from the printer, the page maker and section `print`
// of config.ini; SaveTo, after OK, writes back to all three.
//
// Paper ids are the stored numbers of config.ini (the Windows paper numbers, which
// QPageSize translates both ways), so a saved choice keeps its meaning. The size list is
// the current printer's papers (every size for PDF output). Linux printers
// offer no paper sources to choose from: the list shows one disabled "Automatic".
// Header and footer texts are stored as their UTF-8 bytes seen through the 8-bit code
// page; bytes the code page leaves undefined map to fixed characters, so any text comes
// back as it was saved.
#include <QDialog>
#include <QList>
#include <QPageSize>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class RvPrint;

namespace PageSetupText {
// The stored form of a header or footer text, and back.
QString Encode(const QString& text);
QString Decode(const QString& stored);
}

class TfrmPageSetup : public QDialog {
    Q_OBJECT
public:
    // The one dialog, made (with the busy cursor) when it does not exist yet.
    static TfrmPageSetup* EnsureCreated(QWidget* parent = nullptr);
    static void FreeInstance();
    explicit TfrmPageSetup(QWidget* parent = nullptr);
    ~TfrmPageSetup() override;

    // Fills the dialog; false when the printer has nothing to offer (never here).
    bool LoadFrom(RvPrint& maker, QPrinter& printer);
    // Applies the dialog's values to the page maker and the printer and stores them.
    void SaveTo(RvPrint& maker, QPrinter& printer);
    // A stored paper id (> 0) becomes the printer's paper; an id QPageSize does not
    // know, 0 and the bin (no Qt form) change nothing.
    static void ApplyPaper(QPrinter& printer, int paperId, int binId);
    // The papers the size list offers: the printer's own papers, or every size there is
    // for PDF output and for a printer that names none. Only known sizes with a stored
    // number (a printer's custom size cannot be stored).
    static QList<QPageSize> PaperChoices(bool pdf, const QList<QPageSize>& printerSizes);

    QTabWidget* pages = nullptr;
    QWidget* tabLayout = nullptr;
    QWidget* tabHeaderFooter = nullptr;
    QSpinBox* seTop = nullptr;
    QSpinBox* seBottom = nullptr;
    QSpinBox* seLeft = nullptr;
    QSpinBox* seRight = nullptr;
    QLabel* lblTop = nullptr;
    QLabel* lblBottom = nullptr;
    QLabel* lblLeft = nullptr;
    QLabel* lblRight = nullptr;
    QCheckBox* chkMirrorMargins = nullptr;
    QRadioButton* optPortrait = nullptr;
    QRadioButton* optLandscape = nullptr;
    QComboBox* cmbSize = nullptr;
    QComboBox* cmbSource = nullptr;
    QLabel* lblCodes = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtHeader = nullptr;
    QRadioButton* optHL = nullptr;
    QRadioButton* optHC = nullptr;
    QRadioButton* optHR = nullptr;
    QLabel* lblFooter = nullptr;
    QLineEdit* txtFooter = nullptr;
    QRadioButton* optFL = nullptr;
    QRadioButton* optFC = nullptr;
    QRadioButton* optFR = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void BuildLayoutPage();
    void BuildHeaderFooterPage();
    void AfterTranslate();
};
