/*
 * Collects a name, a storage file and an optional copy source for a new cross-reference set, and
 * leaves the creation of the set to the caller. The constructor builds and fills the controls
 * before it connects their signals, then calls UpdateControls once for the first state. Later
 * changes of a choice run UpdateControls again, which decides what is enabled and whether OK can
 * be pressed. FillSets keeps m_sources in step with cmbSets, so a combo index also finds the set.
 * GetSetName, GetFileName and GetCopySource give the result once the dialog is accepted.
 */
#include "TfrmNewXRefSet.h"
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QVBoxLayout>
#include "TBXrefs.h"
#include "TLangManager.h"
#include "TUserDataManager.h"
#include "zvFolders.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvToolsFileAsk.h"

namespace {

QString NameNumbered(int n)
{
    return Translate("rc_xref_user_description") + u' ' + QString::number(n);
}

} // namespace

// Tries numbers from 2 upward against the descriptions of the open sets and stops at the first
// gap: with 2 and 4 taken, the result ends in 3. The whole translated text is compared,
// case-sensitively, so a set with another name takes up no number. Without a user data manager the
// result ends in 2.
QString TfrmNewXRefSet::ProposeName()
{
    QStringList used;
    if (UserDataManager())
        for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i)
            used << UserDataManager()->GetXrefSet(i)->Description();
    int n = 2;
    while (used.contains(NameNumbered(n)))
        ++n;
    return NameNumbered(n);
}

TfrmNewXRefSet::TfrmNewXRefSet(const TVolumes& bibles, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewXRefSet"));
    setWindowTitle(QStringLiteral("New cross-references set"));
    auto* lblName = FormUtils::MakeLabel(this, "lblName", QStringLiteral("Name:"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    optExisting = FormUtils::MakeOption(this, "optExisting", QStringLiteral("Store this set in the following existing file:"));
    lstPaths = new QListView(this);
    lstPaths->setObjectName(QStringLiteral("lstPaths"));
    m_paths = new TXrefRowsModel(lstPaths);
    lstPaths->setModel(m_paths);
    lstPaths->setItemDelegate(new TXrefRowsDelegate(lstPaths));
    lstPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    optNew = FormUtils::MakeOption(this, "optNew", QStringLiteral("Create a new file to store this set"));
    cmdBrowse = FormUtils::MakeButton(this, "cmdBrowse", QStringLiteral("Browse..."));
    lblFilename = FormUtils::MakeLabel(this, "lblFilename", {});
    optNewSet = FormUtils::MakeOption(this, "optNewSet", QStringLiteral("Create a new, empty cross-references set"));
    optCopySet = FormUtils::MakeOption(this, "optCopySet", QStringLiteral("Create a new set as a copy of the following:"));
    cmbSets = new QComboBox(this);
    cmbSets->setObjectName(QStringLiteral("cmbSets"));
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOK->setDefault(true);

    // Two independent choices: where the set is stored and what it starts with. Neither
    // storage option is checked at first.
    auto* storage = new QButtonGroup(this);
    // Radio buttons with the same parent exclude each other by default, so all four would act as
    // one choice. The two groups let one storage option and one content option be checked
    // together.
    storage->addButton(optExisting);
    storage->addButton(optNew);
    auto* content = new QButtonGroup(this);
    content->addButton(optNewSet);
    content->addButton(optCopySet);
    optNewSet->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(txtName);
    layout->addWidget(optExisting);
    layout->addWidget(lstPaths);
    layout->addWidget(optNew);
    auto* browse = new QHBoxLayout;
    browse->addWidget(cmdBrowse);
    browse->addWidget(lblFilename, 1);
    layout->addLayout(browse);
    layout->addWidget(optNewSet);
    layout->addWidget(optCopySet);
    layout->addWidget(cmbSets);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    txtName->setText(ProposeName());
    m_paths->SetRows(XrefFileRows());
    FillSets(bibles);

    connect(txtName, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(optExisting, &QRadioButton::toggled, this, [this](bool on) {
        // A row is selected before UpdateControls runs, because that call needs a valid current
        // index to enable OK.
        if (on)
            SelectExisting();
        UpdateControls();
    });
    connect(optNew, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(optCopySet, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(cmbSets, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(lstPaths->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateControls(); });
    connect(lstPaths, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const TXrefRow* row = m_paths->Row(index.row()))
            AppMessageBox(row->Text, MB_OK | MB_ICONINFORMATION, this);
    });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A click into the list or on the chosen file switches the storage option.
    lstPaths->viewport()->installEventFilter(this);
    lblFilename->installEventFilter(this);
    if (LangManager())
        LangManager()->AddForm(this);
    UpdateControls();
}

// Each source goes into the combo and into m_sources at the same position: with two user sets and
// one Bible that has cross references, index 2 is the Bible in both. The pointers are only
// borrowed, so the sets must stay alive while the dialog is in use.
void TfrmNewXRefSet::FillSets(const TVolumes& bibles)
{
    cmbSets->clear();
    m_sources.clear();
    if (UserDataManager())
        for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i) {
            TBXrefs* set = UserDataManager()->GetXrefSet(i);
            cmbSets->addItem(set->Description());
            m_sources.push_back({set});
        }
    for (TVolume* bible : bibles)
        if (bible && bible->HasXrefs()) {
            cmbSets->addItem(bible->ShortTitle);
            m_sources.push_back({bible->GetXrefsTable()});
        }
    // The first item added to an empty combo becomes the current one. Removing that selection
    // means a copy source has to be picked on purpose.
    cmbSets->setCurrentIndex(-1);
}

// The list and the file label are disabled while their option is off, but an event filter still
// sees presses on them. Checking the option runs UpdateControls at once, so the list is already
// enabled when the same press is passed on to it.
bool TfrmNewXRefSet::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == lstPaths->viewport() && !optExisting->isChecked())
            optExisting->setChecked(true);
        else if (watched == lblFilename && !optNew->isChecked())
            optNew->setChecked(true);
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmNewXRefSet::SelectExisting()
{
    if (!lstPaths->currentIndex().isValid() && m_paths->Count() > 0)
        lstPaths->setCurrentIndex(m_paths->index(0));
}

void TfrmNewXRefSet::cmdBrowseClick()
{
    TFileAsk ask;
    ask.Save = true;
    ask.Caption = windowTitle();
    ask.Folder = GetUserDataFolder();
    ask.Filter = Translate("rc_xrefs_files") + QStringLiteral(" (*.xrefs.zvm)|*.xrefs.zvm");
    ask.DefaultExt = QStringLiteral("xrefs.zvm");
    QString path = ToolsFiles::AskFile(this, ask);
    if (path.isEmpty())
        return;
    // The set is always kept in a cross-reference file, whatever the name typed.
    path = ToolsFiles::WithEnding(path, QStringLiteral(".xrefs.zvm"));
    // A file already in the list counts as an existing one. Checking optExisting may select the
    // first row through SelectExisting, so the wanted row is set after it.
    if (const int listed = m_paths->FindPath(path); listed >= 0) {
        optExisting->setChecked(true);
        lstPaths->setCurrentIndex(m_paths->index(listed));
    } else {
        m_newFile = path;
        lblFilename->setText(path);
        optNew->setChecked(true);
    }
    // Needed even after setChecked: if optNew was already on, no toggled signal comes, and OK
    // would stay disabled although m_newFile is now filled.
    UpdateControls();
}

void TfrmNewXRefSet::UpdateControls()
{
    lstPaths->setEnabled(optExisting->isChecked());
    cmdBrowse->setEnabled(optNew->isChecked());
    lblFilename->setEnabled(optNew->isChecked());
    cmbSets->setEnabled(optCopySet->isChecked());
    // An option alone is not enough: an existing file needs a current row, and a new file needs a
    // path from cmdBrowseClick.
    const bool storage = (optExisting->isChecked() && lstPaths->currentIndex().isValid())
                         || (optNew->isChecked() && !m_newFile.isEmpty());
    const bool content = optNewSet->isChecked() || (optCopySet->isChecked() && cmbSets->currentIndex() >= 0);
    cmdOK->setEnabled(!txtName->text().isEmpty() && storage && content);
}

QString TfrmNewXRefSet::GetSetName() const
{
    return txtName->text();
}

QString TfrmNewXRefSet::GetFileName() const
{
    if (optExisting->isChecked()) {
        const TXrefRow* row = m_paths->Row(lstPaths->currentIndex().row());
        return row ? row->Text : QString();
    }
    return optNew->isChecked() ? m_newFile : QString();
}

TBXrefs* TfrmNewXRefSet::GetCopySource() const
{
    // A set picked earlier stays current in the disabled combo, so the option is tested as well as
    // the index.
    const int i = cmbSets->currentIndex();
    if (!optCopySet->isChecked() || i < 0 || i >= int(m_sources.size()))
        return nullptr;
    return m_sources[size_t(i)].Set;
}
