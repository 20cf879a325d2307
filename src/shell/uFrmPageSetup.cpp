/*
 * Builds the page setup dialog, which edits margins, orientation, paper and the header and footer
 * texts on two tabs. One kept instance hangs on g_dialog. LoadFrom has to run before the dialog is
 * shown, since it fills the controls from the page maker, the printer and the ini section; SaveTo
 * carries them back and is for the caller to run after OK. PageSetupText turns the texts into
 * their stored form and back, and the print preview draws them through its Decode. ApplyPaper and
 * PaperChoices are static, so a stored paper can be set before a dialog exists.
 */
#include "uFrmPageSetup.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include "RvPrint.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "zvEncoding.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {

TfrmPageSetup* g_dialog = nullptr;
const QString Section = QStringLiteral("print");

// Returns the object it was given, with its own type, so that a widget can be made, named and
// assigned in one expression.
template <typename T>
T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The code page the texts are seen through: the user's 8-bit one; a multi-byte code page
// would not give every byte a character of its own, so 1252 stands in for it.
uint16_t StoreCodePage()
{
    // A code page of 0 or an unknown one also ends up as 1252. So 1250 stays 1250, while the
    // double-byte 932 gives 1252. Encode and Decode both ask here, and a text comes back intact
    // when both get the same answer.
    const auto cp = uint16_t(AnsiCodePage);
    return cp != 0 && CodePages::IsKnown(cp) && CodePages::MaxCharSize(cp) == 1 ? cp : 1252;
}

// A page with its text lines, upright or on its side.
QPixmap OrientationPicture(bool landscape)
{
    QPixmap pix(48, 48);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    const QRect page = landscape ? QRect(4, 12, 40, 28) : QRect(10, 4, 28, 40);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(Qt::darkGray);
    // The upright page spans y 4 to 43, so lines fall at 9, 13 and so on to 37, eight in all; the
    // page on its side spans 12 to 39 and gets five, from 17 to 33.
    for (int y = page.top() + 5; y < page.bottom() - 3; y += 4)
        p.drawLine(page.left() + 4, y, page.right() - 4, y);
    return pix;
}

// The right button need not be asked: when neither of the other two is checked the answer is 2.
// These numbers are what the ini keeps as header.pos and footer.pos.
int Position(const QRadioButton* left, const QRadioButton* centre)
{
    return left->isChecked() ? 0 : centre->isChecked() ? 1 : 2;
}

// The reverse of Position. Any number but 0 and 1 checks the right button, so a stray stored value
// such as 7 still leaves one place chosen.
void SetPosition(int pos, QRadioButton* left, QRadioButton* centre, QRadioButton* right)
{
    (pos == 0 ? left : pos == 1 ? centre : right)->setChecked(true);
}

} // namespace

namespace PageSetupText {

// Gives each UTF-8 byte a character of its own. Under 1252, "é" is the bytes C3 A9 and is stored
// as "Ã©"; plain ASCII such as "- %p -" is stored unchanged.
QString Encode(const QString& text)
{
    return GlobalUtils::AnsiToWide(WideToUtf8(text), StoreCodePage());
}

// Undoes Encode step by step: characters back to code page bytes, then those bytes read as UTF-8.
// "Ã©" becomes C3 A9 and so "é" again.
QString Decode(const QString& stored)
{
    return Utf8ToWide(GlobalUtils::WideToAnsi(stored, StoreCodePage()));
}

} // namespace PageSetupText

// The parent counts only for the call that makes the dialog; later calls get the same one back.
TfrmPageSetup* TfrmPageSetup::EnsureCreated(QWidget* parent)
{
    return FormUtils::CreateOnce(g_dialog, [parent] { return new TfrmPageSetup(parent); });
}

void TfrmPageSetup::FreeInstance()
{
    delete g_dialog;
    g_dialog = nullptr;
}

// Both tabs and the button row must exist before the connections and AfterTranslate, which use the
// member pointers they fill.
TfrmPageSetup::TfrmPageSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page setup"));
    setModal(true);
    pages = Named(new QTabWidget(this), "pages");
    BuildLayoutPage();
    BuildHeaderFooterPage();
    auto* all = new QVBoxLayout(this);
    all->addWidget(pages, 1);
    all->addLayout(FormUtils::MakeOkCancelRow(this, cmdOK, cmdCancel));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    AfterTranslate();
    // The callback holds a bare this, so the destructor has to take the form off the manager's
    // list before the object goes.
    if (LangManager())
        LangManager()->AddForm(this, [this] { AfterTranslate(); });
}

TfrmPageSetup::~TfrmPageSetup()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
    // A parent window may delete the dialog without FreeInstance. Clearing the pointer here lets
    // EnsureCreated make a new one instead of handing out a dead one.
    if (g_dialog == this)
        g_dialog = nullptr;
}

void TfrmPageSetup::BuildLayoutPage()
{
    tabLayout = Named(new QWidget(pages), "tabLayout");
    pages->addTab(tabLayout, QStringLiteral("Page layout"));
    auto* margins = Named(new QGroupBox(QStringLiteral(" Margins (millimeters) "), tabLayout), "grpMargins");
    auto* grid = new QGridLayout(margins);
    // The box and label come in as references to member pointers, so that one call makes a pair
    // and fills, for instance, seTop and lblTop. The hint serves as both tooltip and label text,
    // as in AfterTranslate.
    auto spin = [margins, grid](QSpinBox*& box, QLabel*& label, const char* name, const char* labelName,
                                const QString& hint, int row, int col) {
        box = Named(new QSpinBox(margins), name);
        // Values set from outside are held to this range as well, so a larger margin in the page
        // maker shows as 500.
        box->setRange(0, 500);
        box->setToolTip(hint);
        // The value follows the text at each whole number typed.
        box->setKeyboardTracking(true);
        label = Named(new QLabel(hint, margins), labelName);
        label->setBuddy(box);
        // Each pair takes two grid columns: pair 0 uses columns 0 and 1, pair 1 uses 2 and 3. The
        // mirror box below spans those four.
        grid->addWidget(label, row, col * 2);
        grid->addWidget(box, row, col * 2 + 1);
    };
    spin(seTop, lblTop, "seTop", "lblTop", QStringLiteral("Top:"), 0, 0);
    spin(seBottom, lblBottom, "seBottom", "lblBottom", QStringLiteral("Bottom:"), 0, 1);
    spin(seLeft, lblLeft, "seLeft", "lblLeft", QStringLiteral("Left:"), 1, 0);
    spin(seRight, lblRight, "seRight", "lblRight", QStringLiteral("Right:"), 1, 1);
    chkMirrorMargins = Named(new QCheckBox(QStringLiteral("Mirror margins"), margins), "chkMirrorMargins");
    grid->addWidget(chkMirrorMargins, 2, 0, 1, 4);

    auto* orientation = Named(new QGroupBox(QStringLiteral("Orientation"), tabLayout), "grpOrientation");
    auto* row = new QHBoxLayout(orientation);
    for (bool landscape : {false, true}) {
        auto* picture = new QLabel(orientation);
        picture->setObjectName(landscape ? QStringLiteral("imgLandscape") : QStringLiteral("imgPortrait"));
        picture->setPixmap(OrientationPicture(landscape));
        row->addWidget(picture);
        // A reference to the member, not a copy, so that the assignment below sets optPortrait on
        // the first pass and optLandscape on the second.
        QRadioButton*& option = landscape ? optLandscape : optPortrait;
        option = FormUtils::MakeOption(orientation, landscape ? "optLandscape" : "optPortrait",
                                       landscape ? QStringLiteral("Lan&dscape") : QStringLiteral("&Portrait"));
        row->addWidget(option);
    }
    row->addStretch(1);

    auto* paper = Named(new QGroupBox(QStringLiteral("Paper"), tabLayout), "grpPaper");
    auto* form = new QGridLayout(paper);
    cmbSize = Named(new QComboBox(paper), "cmbSize");
    cmbSource = Named(new QComboBox(paper), "cmbSource");
    form->addWidget(Named(new QLabel(QStringLiteral("Size:"), paper), "lblSize"), 0, 0);
    form->addWidget(cmbSize, 0, 1);
    form->addWidget(Named(new QLabel(QStringLiteral("Source:"), paper), "lblSource"), 1, 0);
    form->addWidget(cmbSource, 1, 1);
    form->setColumnStretch(1, 1);

    auto* v = new QVBoxLayout(tabLayout);
    v->addWidget(margins);
    v->addWidget(orientation);
    v->addWidget(paper);
    v->addStretch(1);
}

void TfrmPageSetup::BuildHeaderFooterPage()
{
    tabHeaderFooter = Named(new QWidget(pages), "tabHeaderFooter");
    pages->addTab(tabHeaderFooter, QStringLiteral("Header and Footer"));
    // The codes listed here are the ones TfrmPrintPreview::ExpandPattern replaces; a change on one
    // side needs the other.
    lblCodes = FormUtils::MakeLabel(tabHeaderFooter, "lblCodes",
                                    QStringLiteral("%p: page number; %P: count of pages; %d: current date; %t: current time"),
                                    true);
    // Builds the header or the footer group and fills the members passed by reference. The three
    // places get a group box of their own as parent, which keeps the header's choice apart from
    // the footer's.
    auto group = [this](const char* name, const QString& title, QLabel*& label, const char* labelName,
                        QLineEdit*& edit, const char* editName, QRadioButton*& l, QRadioButton*& c,
                        QRadioButton*& r, const char* names[3]) {
        auto* box = Named(new QGroupBox(title, tabHeaderFooter), name);
        auto* grid = new QGridLayout(box);
        edit = Named(new QLineEdit(box), editName);
        edit->setToolTip(QStringLiteral("Text:"));
        label = Named(new QLabel(edit->toolTip(), box), labelName);
        label->setBuddy(edit);
        grid->addWidget(label, 0, 0);
        grid->addWidget(edit, 0, 1, 1, 3);
        l = FormUtils::MakeOption(box, names[0], QStringLiteral("Left"));
        c = FormUtils::MakeOption(box, names[1], QStringLiteral("Center"));
        r = FormUtils::MakeOption(box, names[2], QStringLiteral("Right"));
        grid->addWidget(l, 1, 1);
        grid->addWidget(c, 1, 2);
        grid->addWidget(r, 1, 3);
        return box;
    };
    const char* headerNames[3] = {"optHL", "optHC", "optHR"};
    const char* footerNames[3] = {"optFL", "optFC", "optFR"};
    QGroupBox* header = group("grpHeader", QStringLiteral("Header"), lblHeader, "lblHeader", txtHeader, "txtHeader",
                              optHL, optHC, optHR, headerNames);
    QGroupBox* footer = group("grpFooter", QStringLiteral("Footer"), lblFooter, "lblFooter", txtFooter, "txtFooter",
                              optFL, optFC, optFR, footerNames);
    auto* v = new QVBoxLayout(tabHeaderFooter);
    v->addWidget(lblCodes);
    v->addWidget(header);
    v->addWidget(footer);
    v->addStretch(1);
}

// Reads widgets made by both Build methods, so it must not run before them. It runs once from the
// constructor and again whenever the language manager calls back.
void TfrmPageSetup::AfterTranslate()
{
    // The labels say what the translated hints of their boxes say.
    for (auto [label, box] : {std::pair<QLabel*, QWidget*>{lblTop, seTop}, {lblBottom, seBottom}, {lblLeft, seLeft},
                              {lblRight, seRight}, {lblHeader, txtHeader}, {lblFooter, txtFooter}})
        label->setText(box->toolTip());
}

bool TfrmPageSetup::LoadFrom(RvPrint& maker, QPrinter& printer)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on any way out of the function, an exception included.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    cmbSize->clear();
    cmbSource->clear();
    // Paper sources have no form here: the printer feeds from where it will, which the
    // list says. Being disabled, it is never taken as a choice to store.
    cmbSource->addItem(Translate("rc_pp_bin_auto"), 0);
    cmbSource->setCurrentIndex(0);
    cmbSource->setEnabled(false);
    const int current = printer.pageLayout().pageSize().windowsId();
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // PDF output has no printer to ask, so an empty list is passed. Sizes that share a Windows
    // number are listed once, under the first name met, because that number is what gets stored.
    for (const QPageSize& size : PaperChoices(pdf, pdf ? QList<QPageSize>() : QPrinterInfo(printer).supportedPageSizes()))
        if (cmbSize->findData(size.windowsId()) < 0)
            cmbSize->addItem(size.name(), size.windowsId());
    // A current paper that is not in the list gives index -1, that is, no choice; SaveTo then
    // leaves the printer's paper alone.
    cmbSize->setCurrentIndex(cmbSize->findData(current));

    (printer.pageLayout().orientation() == QPageLayout::Landscape ? optLandscape : optPortrait)->setChecked(true);
    // The boxes hold whole millimetres, so 12.7 shows as 13, and SaveTo writes the 13 back.
    seLeft->setValue(int(std::lround(maker.LeftMarginMM)));
    seRight->setValue(int(std::lround(maker.RightMarginMM)));
    seTop->setValue(int(std::lround(maker.TopMarginMM)));
    seBottom->setValue(int(std::lround(maker.BottomMarginMM)));
    chkMirrorMargins->setChecked(maker.MirrorMargins);

    TTntMemIniFile* ini = GetConfig();
    auto text = [ini](const char* key, const QString& def) {
        // The default is encoded first because Decode runs on whatever ReadString returns, the
        // default included.
        return ini ? PageSetupText::Decode(ini->ReadString(Section, QString::fromLatin1(key), PageSetupText::Encode(def)))
                   : def;
    };
    txtHeader->setText(text("header", QString()));
    txtFooter->setText(text("footer", QStringLiteral("- %p -")));
    SetPosition(ini ? ini->ReadInteger(Section, QStringLiteral("header.pos"), 0) : 0, optHL, optHC, optHR);
    SetPosition(ini ? ini->ReadInteger(Section, QStringLiteral("footer.pos"), 0) : 0, optFL, optFC, optFR);
    // A stored paper replaces the printer's current one in the list, but only if the list offers
    // it. A missing key reads as 0 and changes nothing.
    const int paper = ini ? ini->ReadInteger(Section, QStringLiteral("paper.size"), 0) : 0;
    if (paper > 0 && cmbSize->findData(paper) >= 0)
        cmbSize->setCurrentIndex(cmbSize->findData(paper));
    pages->setCurrentIndex(0);
    return true;
}

// The page maker and the printer get the values first, so they take effect even when there is no
// ini to store them in. The caller still has to lay the pages out again.
void TfrmPageSetup::SaveTo(RvPrint& maker, QPrinter& printer)
{
    maker.LeftMarginMM = seLeft->value();
    maker.RightMarginMM = seRight->value();
    maker.TopMarginMM = seTop->value();
    maker.BottomMarginMM = seBottom->value();
    maker.MirrorMargins = chkMirrorMargins->isChecked();
    printer.setPageOrientation(optPortrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
    // With nothing selected the paper is 0, which ApplyPaper ignores and which is not stored
    // below, so an earlier stored paper stays.
    const int paper = cmbSize->currentIndex() >= 0 ? cmbSize->currentData().toInt() : 0;
    ApplyPaper(printer, paper, 0);

    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    ini->WriteString(Section, QStringLiteral("header"), PageSetupText::Encode(txtHeader->text()));
    ini->WriteString(Section, QStringLiteral("footer"), PageSetupText::Encode(txtFooter->text()));
    ini->WriteInteger(Section, QStringLiteral("header.pos"), Position(optHL, optHC));
    ini->WriteInteger(Section, QStringLiteral("footer.pos"), Position(optFL, optFC));
    ini->WriteInteger(Section, QStringLiteral("margin.top"), seTop->value());
    ini->WriteInteger(Section, QStringLiteral("margin.bottom"), seBottom->value());
    ini->WriteInteger(Section, QStringLiteral("margin.left"), seLeft->value());
    ini->WriteInteger(Section, QStringLiteral("margin.right"), seRight->value());
    ini->WriteBool(Section, QStringLiteral("margin.mirror"), chkMirrorMargins->isChecked());
    // True stands for portrait; the preview's LoadSettings reads the key the same way.
    ini->WriteBool(Section, QStringLiteral("orientation"), optPortrait->isChecked());
    if (paper > 0)
        ini->WriteInteger(Section, QStringLiteral("paper.size"), paper);
    if (cmbSource->isEnabled() && cmbSource->currentIndex() >= 0)
        ini->WriteInteger(Section, QStringLiteral("paper.source"), cmbSource->currentData().toInt());
}

QList<QPageSize> TfrmPageSetup::PaperChoices(bool pdf, const QList<QPageSize>& printerSizes)
{
    QList<QPageSize> sizes;
    // Sizes without a Windows number are dropped, since neither the ini nor findData could tell
    // them apart. If nothing is left, the list is built from QPageSize's own ids by the same test.
    if (!pdf)
        for (const QPageSize& size : printerSizes)
            if (size.windowsId() > 0 && size.id() != QPageSize::Custom)
                sizes << size;
    if (!sizes.isEmpty())
        return sizes;
    for (int id = 0; id < int(QPageSize::LastPageSize); ++id) {
        const QPageSize size{QPageSize::PageSizeId(id)};
        if (size.windowsId() > 0)
            sizes << size;
    }
    return sizes;
}

void TfrmPageSetup::ApplyPaper(QPrinter& printer, int paperId, int /*binId*/)
{
    if (paperId <= 0)
        return;
    // QPageSize::id answers Custom for a number it does not know. The Windows number 9, for
    // example, gives A4.
    const QPageSize::PageSizeId id = QPageSize::id(paperId);
    if (id != QPageSize::Custom)
        printer.setPageSize(QPageSize(id));
}
