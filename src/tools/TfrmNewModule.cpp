/*
 * Collects the kind, title, abbreviation, description and file path for a new module, and leaves
 * creating the module to the caller. The path follows the title until the user browses for a file;
 * from then on PathChosenByUser protects it from title edits until the Path link resets it. The
 * label that shows the path is also its only storage, and Path reads it back from there. Edits and
 * choices end in UpdateOK, which decides whether OK is available, and the clash with an existing
 * file is checked only when OK is pressed.
 */
#include "TfrmNewModule.h"
#include <QButtonGroup>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "zvFolders.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFileChoice.h"

namespace {
TfrmNewModule* g_instance = nullptr;
}

TfrmNewModule* TfrmNewModule::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmNewModule; });
}

void TfrmNewModule::FreeInstance()
{
    delete g_instance;
    // Leaves null behind, so that calling this twice deletes nothing twice.
    g_instance = nullptr;
}

TfrmNewModule::TfrmNewModule()
{
    setObjectName(QStringLiteral("frmNewModule"));
    setWindowTitle(QStringLiteral("Create new module"));
    optCmt = FormUtils::MakeOption(this, "optCmt", QStringLiteral("Co&mmentary"));
    optDct = FormUtils::MakeOption(this, "optDct", QStringLiteral("&Dictionary"));
    optBk = FormUtils::MakeOption(this, "optBk", QStringLiteral("Generic &book"));
    optMap = FormUtils::MakeOption(this, "optMap", QStringLiteral("&Map or images"));
    optCmt->setToolTip(QStringLiteral("A commentary contains your personal notes for every book, chapter, verse or "
                                      "verse-range of the Bible."));
    optDct->setToolTip(QStringLiteral("A dictionary is a list of words (or topics). It is very similar to a generic "
                                      "book, but it does not allow hierarchical topics. All topics are organized as a "
                                      "list in one level."));
    optBk->setToolTip(QStringLiteral("A generic book allows you to write your notes and organize them in a "
                                     "hierarchical structure, just like an e-Book. You can group your topics in "
                                     "different levels and add notes for each one."));
    optMap->setToolTip(QStringLiteral("A map (graphics) module is identical to a book module; the only difference is "
                                      "that it is marked as such to allow easier grouping on the Book view."));
    // Set before the toggled signals are connected, so KindChanged does not run on a dialog that
    // is only half built.
    optCmt->setChecked(true);
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* o : {optCmt, optDct, optBk, optMap})
        kinds->addButton(o);

    lblAbbrev = FormUtils::MakeLabel(this, "lblAbbrev", QStringLiteral("&Abbreviation:"));
    lblAbbrev->setToolTip(QStringLiteral("The Abbreviation is used in the Book view in the tab that represents this "
                                         "module. Choose a short and descriptive abbreviation."));
    lblTitle = FormUtils::MakeLabel(this, "lblTitle", QStringLiteral("&Title:"));
    lblTitle->setToolTip(QStringLiteral("The Title is shown wherever the module is listed."));
    lblDescr = FormUtils::MakeLabel(this, "lblDescr", QStringLiteral("De&scription:"));
    lblDescr->setToolTip(QStringLiteral("The Description tells what the module holds."));
    txtAbbrev = new QLineEdit(this);
    txtAbbrev->setObjectName(QStringLiteral("txtAbbrev"));
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtDescr = new QLineEdit(this);
    txtDescr->setObjectName(QStringLiteral("txtDescr"));
    // The buddy makes the label's shortcut work: the letter after the ampersand, such as A in
    // "&Abbreviation:", moves the focus to the edit.
    lblAbbrev->setBuddy(txtAbbrev);
    lblTitle->setBuddy(txtTitle);
    lblDescr->setBuddy(txtDescr);

    // The "#" target leads nowhere. It is there because a label emits linkActivated only for text
    // that contains a link.
    lblPath = FormUtils::MakeLabel(this, "lblPath", QStringLiteral("<a href=\"#\">Path:</a>"));
    lblPath->setTextFormat(Qt::RichText);
    // The link only resets the path: nothing is ever opened from it.
    lblPath->setOpenExternalLinks(false);
    const QString pathHint = QStringLiteral("This is the location (and filename) where your module is stored. You can "
                                            "backup or share your module by copying and sharing this file.");
    lblPath->setToolTip(pathHint);
    lblPathShow = FormUtils::MakeLabel(this, "lblPathShow", QStringLiteral("..."));
    lblPathShow->setToolTip(pathHint);
    // The path can contain text typed as a title, so it must not be read as markup.
    lblPathShow->setTextFormat(Qt::PlainText);
    cmdBrowse = FormUtils::MakeButton(this, "cmdBrowse", QStringLiteral("..."));
    lblPathTip = FormUtils::MakeLabel(this, "lblPathTip", QStringLiteral("(click on Path to reset to default path)"));
    lblMsg = FormUtils::MakeLabel(this, "lblMsg", {}, true);
    lblMsg->setTextFormat(Qt::PlainText);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOK->setDefault(true);

    auto* kindRow = new QHBoxLayout;
    for (QRadioButton* o : {optCmt, optDct, optBk, optMap})
        kindRow->addWidget(o);
    auto* grid = new QGridLayout;
    grid->addWidget(lblAbbrev, 0, 0);
    grid->addWidget(txtAbbrev, 0, 1, 1, 2);
    grid->addWidget(lblTitle, 1, 0);
    grid->addWidget(txtTitle, 1, 1, 1, 2);
    grid->addWidget(lblDescr, 2, 0);
    grid->addWidget(txtDescr, 2, 1, 1, 2);
    grid->addWidget(lblPath, 3, 0);
    grid->addWidget(lblPathShow, 3, 1);
    grid->addWidget(cmdBrowse, 3, 2);
    grid->addWidget(lblPathTip, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblMsg, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kindRow);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 240);

    connect(txtTitle, &QLineEdit::textChanged, this, [this] { TitleChanged(); });
    // The abbreviation has no part in the path, but changing it must also clear the message and
    // recheck OK, which TitleChanged does.
    connect(txtAbbrev, &QLineEdit::textChanged, this, [this] { TitleChanged(); });
    for (QRadioButton* o : {optCmt, optDct, optBk, optMap})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Switching the kind toggles two buttons, the old one off and the new one on. Reacting
            // only to the second runs KindChanged once, when Kind already gives the new answer.
            if (on)
                KindChanged();
        });
    connect(lblPath, &QLabel::linkActivated, this, [this] { lblPathClick(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (LangManager())
        LangManager()->AddForm(this);
    // The edits are given the hints here once, since the event handler acts only on later language
    // changes.
    ApplyLabelHints();
}

bool TfrmNewModule::event(QEvent* e)
{
    // After every translation the edits take their labels' (translated) hints.
    if (e->type() == QEvent::LanguageChange)
        ApplyLabelHints();
    return QDialog::event(e);
}

void TfrmNewModule::ApplyLabelHints()
{
    txtAbbrev->setToolTip(lblAbbrev->toolTip());
    txtTitle->setToolTip(lblTitle->toolTip());
    txtDescr->setToolTip(lblDescr->toolTip());
}

// Empties the dialog for a new showing. The kind buttons are not touched, so a reused dialog opens
// with the kind that was last selected.
void TfrmNewModule::PrepareShow()
{
    PathChosenByUser = false;
    lblMsg->clear();
    // Setting the texts recomputes the path; blocked so that it happens once, below.
    for (QLineEdit* e : {txtAbbrev, txtTitle, txtDescr}) {
        const QSignalBlocker block(e);
        e->clear();
    }
    // The three dots mean "no path yet"; cmdBrowseClick compares with exactly this text, so both
    // places must change together.
    lblPathShow->setText(QStringLiteral("..."));
    lblPathTip->setEnabled(false);
    ApplyLabelHints();
    // Needed because the blocked signals did not trigger it. With the texts now empty, it switches
    // OK off.
    UpdateOK();
}

int TfrmNewModule::Execute()
{
    PrepareShow();
    return exec();
}

TfrmNewModule::TKind TfrmNewModule::Kind() const
{
    if (optDct->isChecked())
        return Dictionary;
    if (optBk->isChecked())
        return GenericBook;
    if (optMap->isChecked())
        return Map;
    // Commentary is the fallback, so it is also the answer if no button is checked.
    return Commentary;
}

// Returns what the label shows, which is "..." until a title was typed or a file was chosen.
QString TfrmNewModule::Path() const
{
    return lblPathShow->text();
}

QString TfrmNewModule::Title() const
{
    return txtTitle->text();
}

QString TfrmNewModule::Description() const
{
    return txtDescr->text();
}

QString TfrmNewModule::Abbrev() const
{
    return txtAbbrev->text();
}

// Recomputes the default path from the title and the kind, unless the user has chosen a path. It
// serves as the common handler for title edits, abbreviation edits and the Path link.
void TfrmNewModule::TitleChanged()
{
    if (!PathChosenByUser) {
        lblPathShow->setText(ModuleFiles::DefaultPath(txtTitle->text(), Kind(), GetUserDataFolder()));
        lblPathShow->setStyleSheet(QString());
    }
    // Must come before UpdateOK, which keeps OK off while a message is showing.
    lblMsg->clear();
    UpdateOK();
}

// Unlike a title edit, this also alters a path the user has browsed for: only the part that stands
// for the kind is swapped, so the path keeps matching the selected button.
void TfrmNewModule::KindChanged()
{
    lblPathShow->setText(ModuleFiles::SwapKindPart(lblPathShow->text(), Kind()));
    UpdateOK();
}

void TfrmNewModule::UpdateOK()
{
    const bool kind = optCmt->isChecked() || optDct->isChecked() || optBk->isChecked() || optMap->isChecked();
    // Title and abbreviation must hold more than blanks, so a title of three spaces leaves OK off.
    // The description may stay empty.
    cmdOK->setEnabled(!txtTitle->text().trimmed().isEmpty() && !txtAbbrev->text().trimmed().isEmpty()
                      && lblMsg->text().isEmpty() && kind);
}

void TfrmNewModule::lblPathClick()
{
    // The flag has to be cleared first, or TitleChanged would keep the chosen path.
    PathChosenByUser = false;
    lblPathTip->setEnabled(false);
    TitleChanged();
}

void TfrmNewModule::cmdBrowseClick()
{
    // Only the file name is proposed, without its folder: a path ending in "/Notes.cmt.zvm" gives
    // "Notes.cmt.zvm".
    const QString own = Path() == QLatin1String("...") ? QString() : QFileInfo(Path()).fileName();
    // The file name of the present path comes first, then the title if it is not blank, then
    // nothing.
    const QString proposed = !own.isEmpty() ? own : !Title().trimmed().isEmpty() ? Title() : QString();
    const QString path = ModuleFiles::ChooseModuleFile(this, ModuleFiles::KindPart(Kind()), proposed);
    // An empty answer leaves the old path and the flag as they were.
    if (path.isEmpty())
        return;
    // From here on title edits leave the path alone, and the enabled tip shows that the link can
    // bring the default back.
    PathChosenByUser = true;
    lblPathTip->setEnabled(true);
    lblPathShow->setText(path);
    lblMsg->clear();
    UpdateOK();
}

void TfrmNewModule::cmdOKClick()
{
    // Repeats the button's condition for calls that do not come from a click.
    if (!cmdOK->isEnabled())
        return;
    // A path that already exists is refused and the dialog stays open with its entries, so the
    // user can pick another name.
    if (QFileInfo::exists(Path())) {
        AppMessageBox(Translate("rc_newmod_fileexists"), MB_OK | MB_ICONWARNING, this);
        return;
    }
    accept();
}
