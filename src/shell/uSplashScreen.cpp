#include "uSplashScreen.h"

#include <dlfcn.h>
#include <sqlite3.h>
#include <algorithm>
#include <QShowEvent>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QPointer>
#include <QVBoxLayout>
#include "ISystemInput.h"
#include "RvReader.h"
#include "TLangManager.h"
#include "TdataMod.h"
#include "zvExternalLinks.h"
#include "zvFilters.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvSafeFormat.h"
#include "zvSysUtils.h"
#include "zvSystem.h"

#ifndef ZV_WEBSITE_URL
#define ZV_WEBSITE_URL ""
#endif

// Outside any namespace: the resource initialiser is a global function.
static void InitAboutResources()
{
    // The static makes the registration run once, however many boxes are built. Resources linked
    // from a static library may stay unregistered without it, and the texts under ":/shell/" could
    // then not be opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(zvShell);
        return true;
    }();
    (void)done;
}

// The rows of the file list: every known module file, then every language file.
class TAboutFilesModel : public QAbstractTableModel {
public:
    // Path is what the list shows and Folder what is opened. For a module file both hold the
    // folder; for a language file Path is the full file name.
    struct TRow {
        QString File, Type, Path;
        QString Folder;  // what a double click opens
    };
    explicit TAboutFilesModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The table is flat, so a valid parent has no rows. The tree view asks this for its rows too,
    // and a count other than 0 there would nest the list inside itself.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(Rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        return Cell(Rows[size_t(index.row())], index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2)
            return {};
        return m_headers[section];
    }
    // The base model refuses header texts, so this override is what lets the captions be replaced,
    // for instance by a translation. Both roles write the same text, which headerData returns for
    // display.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override
    {
        if (orientation != Qt::Horizontal || section < 0 || section > 2 || (role != Qt::EditRole && role != Qt::DisplayRole))
            return false;
        m_headers[section] = value.toString();
        Q_EMIT headerDataChanged(orientation, section, section);
        return true;
    }
    static const QString& Cell(const TRow& row, int column)
    {
        return column == 0 ? row.File : column == 1 ? row.Type : row.Path;
    }
    // The reset makes attached views drop their selection and old indexes, which could point past
    // the end of the new rows.
    void SetRows(std::vector<TRow> rows)
    {
        beginResetModel();
        Rows = std::move(rows);
        endResetModel();
    }
    // Ordinal comparison of the column's texts; rows that compare equal keep their order.
    void SortBy(int column, bool descending)
    {
        Q_EMIT layoutAboutToBeChanged();
        // Descending order turns the comparison round instead of reversing the result, so equal
        // rows keep their order in both directions. The comparison has to stay strict (never true
        // for equal texts), as the sort requires. Capitals come before small letters: "Zeta" sorts
        // before "alpha".
        std::stable_sort(Rows.begin(), Rows.end(), [column, descending](const TRow& a, const TRow& b) {
            const int c = QString::compare(Cell(a, column), Cell(b, column), Qt::CaseSensitive);
            return descending ? c > 0 : c < 0;
        });
        Q_EMIT layoutChanged();
    }
    // Row numbers of the view are positions in this vector, also after sorting. Replace the
    // content through SetRows, or the view isn't told.
    std::vector<TRow> Rows;

private:
    QString m_headers[3] = {QStringLiteral("File"), QStringLiteral("Type"), QStringLiteral("Path")};
};

namespace {

// Owned by its owner window (gone with it), so the pointer follows it.
QPointer<TfrmSplash> g_instance;

// The folder holding the SQLite library this program runs with.
QString SqliteLibraryPath()
{
    // Asks the dynamic linker which loaded file contains an SQLite function. The result is that
    // file's full path; with SQLite linked into the program it is the program itself. An empty
    // string means that the linker couldn't tell.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return {};
}

// A resource that can't be opened gives an empty array, not an error; for the about text showEvent
// then hides the tab.
QByteArray ResourceText(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList ToList(const TTntStringListWin9x& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Strings(i);
    return out;
}

// The program's own folders and files are opened in the file manager; these are paths
// the program itself named, never text from outside.
void OpenFolder(const QString& folder)
{
    // An empty path is ignored. It arrives here from FolderOfRow for a row out of range and from
    // the button of an empty path box.
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// A path box holds a folder or a file (the program, the SQLite library): a file's folder
// is opened.
void OpenPathFolder(const QString& path)
{
    const QFileInfo fi(path);
    OpenFolder(fi.isFile() ? fi.absolutePath() : path);
}

// Qt must not open the link itself: with external links on, the label wouldn't emit linkActivated
// and OpenExternalLink would be bypassed.
QLabel* LinkLabel(QWidget* parent, const char* name, const QString& caption, const QString& address)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Both texts are escaped because they become part of HTML. They go in through one arg call,
    // which fills both places in a single pass; with two chained calls, a "%2F" inside the address
    // would be taken for the place of the caption.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()));
    label->setProperty("zvLink", address);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { OpenExternalLink(link); });
    return label;
}

// 2 Corinthians 5:18-21 (King James Version).
const char* const Quotation =
    "And all things are of God, who hath reconciled us to himself by Jesus Christ, and hath given to us the "
    "ministry of reconciliation; to wit, that God was in Christ, reconciling the world unto himself, not "
    "imputing their trespasses unto them; and hath committed unto us the word of reconciliation. Now then we "
    "are ambassadors for Christ, as though God did beseech you by us: we pray you in Christ's stead, be ye "
    "reconciled to God. For he hath made him to be sin for us, who knew no sin; that we might be made the "
    "righteousness of God in him. (2 Cor 5:18-21)";

} // namespace

int TfrmSplash::SortColumn = -1;
bool TfrmSplash::SortDescending = false;

// The owner counts only when the box is made; later calls return the existing box whatever owner
// they pass. If the owner has been destroyed, the box went with it, the pointer is null and a new
// box is built.
TfrmSplash* TfrmSplash::EnsureCreated(QWidget* owner)
{
    if (!g_instance) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor when the block ends, also if the constructor throws.
        // Override cursors are stacked, so each one set needs its own restore.
        struct TRestore {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } restore;
        g_instance = new TfrmSplash(owner);
    }
    return g_instance;
}

// Null until EnsureCreated has run, and again once the box is destroyed; it never creates one.
TfrmSplash* TfrmSplash::Instance()
{
    return g_instance;
}

void TfrmSplash::FreeInstance()
{
    // Deleting a null pointer does nothing, so this may be called without a box. Plain pointers to
    // the box that callers kept are invalid afterwards.
    delete g_instance;
    g_instance = nullptr;
}

TfrmSplash::TfrmSplash(QWidget* owner) : QDialog(owner)
{
    // Has to run before the texts are read from the resources further down.
    InitAboutResources();
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("About Zelvora"));
    setSizeGripEnabled(true);

    lblTitle = new QLabel(QStringLiteral("Zelvora"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblQuote = new QLabel(QString::fromUtf8(Quotation), this);
    lblQuote->setObjectName(QStringLiteral("lblQuote"));
    lblQuote->setWordWrap(true);
    QFont italic = lblQuote->font();
    italic.setItalic(true);
    lblQuote->setFont(italic);

    const QString site = QStringLiteral(ZV_WEBSITE_URL).trimmed();
    lblWebSite = LinkLabel(this, "lblWebSite", site, site);
    // The build knows no mail address of the maker: the label stays hidden.
    lblMail = LinkLabel(this, "lblMail", QString(), QString());
    // The test on the scheme lets http and https through. An address written without a scheme has
    // an empty one, so its label stays hidden.
    lblWebSite->setVisible(!site.isEmpty() && QUrl(site, QUrl::StrictMode).scheme().startsWith(QLatin1String("http")));
    lblMail->setVisible(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    // The page starts without a parent; addTab makes the tab widget its owner. Its layout is
    // required later, when PageChanged puts the reader into it. Tabs appear in the order of these
    // calls, but the code finds pages by pointer, so the order can change freely.
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        tabs->addTab(w, caption);
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(4, 4, 4, 4);
        return w;
    };
    tabAbout = page("tabAbout", QStringLiteral("About this version"));
    tabCopyright = page("tabCopyright", QStringLiteral("Copyright information"));
    tabDisabledModules = MakeDisabledPage();
    tabCredits = MakeCreditsPage();
    tabFiles = MakeFilesPage();

    // One read-only view serves the about and the copyright page; it moves to the page
    // that shows.
    reader = new RvReader(tabAbout);
    reader->setObjectName(QStringLiteral("reader"));
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    tabAbout->layout()->addWidget(reader);
    TItemLinkRule links;
    links.SlashesRequired = false;  // mail addresses ("mailto:") open as web links do
    links.HyperlinkText = false;
    InstallItemLinks(*reader, links);

    auto* head = new QVBoxLayout;
    head->addWidget(lblTitle);
    head->addWidget(lblVersion);
    head->addWidget(lblQuote);
    auto* linksRow = new QHBoxLayout;
    linksRow->addWidget(lblWebSite);
    linksRow->addWidget(lblMail);
    linksRow->addStretch(1);
    linksRow->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(tabs, 1);
    layout->addLayout(linksRow);
    resize(620, 520);

    tabs->setCurrentWidget(tabAbout);
    // Connected after the pages are added and one is selected, because both steps can emit
    // currentChanged, and PageChanged would then run before the two texts are read.
    connect(tabs, &QTabWidget::currentChanged, this, &TfrmSplash::PageChanged);
    // Read once for the window's life.
    AboutText = ResourceText(QStringLiteral(":/shell/ABOUT_TEXT"));
    CopyrightText = ResourceText(QStringLiteral(":/shell/COPYRIGHT_TEXT"));
    // Comes last because AfterTranslate needs the label with the folder name. Without a language
    // manager it is called directly, or the label would keep its bare "%s".
    if (LangManager())
        LangManager()->AddForm(this, [this] { AfterTranslate(); });
    else
        AfterTranslate();
}

// The list starts empty; PageChanged fills it when the page is first shown.
QWidget* TfrmSplash::MakeDisabledPage()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("tabDisabledModules"));
    tabs->addTab(w, QStringLiteral("Disabled modules"));
    auto* info = new QLabel(
        QStringLiteral("The following modules have been disabled because the program has no write-access to their folder:"),
        w);
    info->setObjectName(QStringLiteral("lblDisabledInfo"));
    info->setWordWrap(true);
    lvDisabledFiles = new QListView(w);
    lvDisabledFiles->setObjectName(QStringLiteral("lvDisabledFiles"));
    lvDisabledFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_disabled = new QStringListModel(this);
    lvDisabledFiles->setModel(m_disabled);
    lblDisabledFix = new QLabel(
        QStringLiteral("To enable these modules, move them to the default modules' folder, which is '%s'."), w);
    lblDisabledFix->setObjectName(QStringLiteral("lblDisabledFix"));
    lblDisabledFix->setWordWrap(true);
    // The label will hold a folder path, and characters in it that look like markup must be shown
    // as they are.
    lblDisabledFix->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(info);
    layout->addWidget(lvDisabledFiles, 1);
    layout->addWidget(lblDisabledFix);
    return w;
}

QWidget* TfrmSplash::MakeCreditsPage()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("tabCredits"));
    tabs->addTab(w, QStringLiteral("Credits"));
    auto* layout = new QVBoxLayout(w);
    auto* uses = new QLabel(QStringLiteral("This program uses:"), w);
    uses->setObjectName(QStringLiteral("lblUses"));
    layout->addWidget(uses);
    struct TCredit {
        const char* name;
        const char* caption;
        const char* address;
    };
    // A further credit takes just a row here; the loop turns each one into a label with a link.
    static const TCredit credits[] = {
        {"lblCreditQt", "Qt", "https://www.qt.io"},
        {"lblCreditSQLite", "SQLite", "https://www.sqlite.org"},
        {"lblCreditArchive", "libarchive", "https://www.libarchive.org"},
        {"lblCreditPcre", "PCRE2", "https://www.pcre.org"},
        {"lblCreditIcu", "ICU", "https://icu.unicode.org"},
        {"lblCreditZlib", "zlib", "https://zlib.net"},
    };
    for (const TCredit& c : credits)
        layout->addWidget(LinkLabel(w, c.name, QString::fromLatin1(c.caption), QString::fromLatin1(c.address)));
    layout->addStretch(1);
    return w;
}

QLineEdit* TfrmSplash::AddPathRow(QGridLayout* grid, int row, const char* labelName, const QString& caption,
                                  const char* boxName, const char* buttonName)
{
    // The grid must already be set on a widget, otherwise there is no parent for the new controls.
    // That is why MakeFilesPage calls setLayout before the first row is added.
    QWidget* page = grid->parentWidget();
    auto* label = new QLabel(caption, page);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setReadOnly(true);
    auto* button = new QPushButton(QStringLiteral("..."), page);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    // The path is read from the box at the moment of the click, so the button works although the
    // boxes are filled much later. With the box as context, the connection ends when the box does.
    connect(button, &QPushButton::clicked, box, [box] { OpenPathFolder(box->text()); });
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(button, row, 2);
    return box;
}

// Builds the controls only. Paths and rows come from FillFilesPage when the page is shown, which
// spares the constructor from collecting the files.
QWidget* TfrmSplash::MakeFilesPage()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("tabFiles"));
    tabs->addTab(w, QStringLiteral("File locations"));
    auto* layout = new QVBoxLayout(w);
    auto* grid = new QGridLayout;
    auto* paths = new QWidget(w);
    paths->setLayout(grid);
    txtProgram = AddPathRow(grid, 0, "lblProgram", QStringLiteral("Program:"), "txtProgram", "cmdProgram");
    txtSQLite = AddPathRow(grid, 1, "lblSQLite", QStringLiteral("SQLite library:"), "txtSQLite", "cmdSQLite");
    txtUserData = AddPathRow(grid, 2, "lblUserData", QStringLiteral("Personal files:"), "txtUserData", "cmdUserData");
    txtCache = AddPathRow(grid, 3, "lblCache", QStringLiteral("Cache folder:"), "txtCache", "cmdCache");
    txtLangs = AddPathRow(grid, 4, "lblLangs", QStringLiteral("Language files:"), "txtLangs", "cmdLangs");
    txtCommon = AddPathRow(grid, 5, "lblCommon", QStringLiteral("Common modules:"), "txtCommon", "cmdCommon");
    grid->setColumnStretch(1, 1);
    layout->addWidget(paths);
    auto* versions = new QHBoxLayout;
    lblSQLiteVer = new QLabel(w);
    lblSQLiteVer->setObjectName(QStringLiteral("lblSQLiteVer"));
    lblSQLiteVer->setText(QStringLiteral("(SQLite version ") + QString::fromLatin1(sqlite3_libversion())
                          + QStringLiteral(")"));
    lblCompact = new QLabel(QStringLiteral("(running in compact mode)"), w);
    lblCompact->setObjectName(QStringLiteral("lblCompact"));
    versions->addWidget(lblSQLiteVer);
    versions->addWidget(lblCompact);
    versions->addStretch(1);
    layout->addLayout(versions);

    lstFiles = new QTreeView(w);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the rest, which matters with a long
    // list.
    lstFiles->setUniformRowHeights(true);
    lstFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files = new TAboutFilesModel(this);
    lstFiles->setModel(m_files);
    lstFiles->header()->setSectionsClickable(true);
    lstFiles->header()->setSortIndicatorShown(true);
    // Section -1 shows no arrow while the list is in the order it was filled in. The view's own
    // sorting stays off, since it would call the model's sort method, which this model doesn't
    // implement; clicks go to SortFilesBy instead.
    lstFiles->header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(lstFiles->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortFilesBy(column); });
    connect(lstFiles, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenFolder(FolderOfRow(index.row())); });
    layout->addWidget(lstFiles, 1);
    return w;
}

// Defined here because the header only declares the model class, and the conversion to its base
// needs the full definition.
QAbstractItemModel* TfrmSplash::FilesModel() const
{
    return m_files;
}

QString TfrmSplash::FolderOfRow(int row) const
{
    // The lower bound is tested before the cast, which would turn a negative row into a huge
    // index. The row is the one on screen, as no proxy stands between view and model.
    if (row < 0 || row >= int(m_files->Rows.size()))
        return {};
    return m_files->Rows[size_t(row)].Folder;
}

void TfrmSplash::SortFilesBy(int column)
{
    if (column < 0 || column > 2)
        return;
    // The same column again turns the direction round, another one starts ascending: clicks on 0,
    // 0 and 2 give ascending, descending, ascending. The old column has to be compared before the
    // next line overwrites it. While the list is still empty the choice is just remembered, and
    // FillFilesPage applies it.
    SortDescending = column == SortColumn ? !SortDescending : false;
    SortColumn = column;
    m_files->SortBy(column, SortDescending);
    // The header's own indicator is Qt's sorting; here it only shows ours.
    lstFiles->header()->setSortIndicator(column, SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmSplash::AfterTranslate()
{
    // The language file's text holds "%s" for the folder; it is kept for the next
    // translation, since the label then shows the filled text.
    if (lblDisabledFix->text().contains(QLatin1String("%s")))
        m_fixFormat = lblDisabledFix->text();
    // Filled from the kept format and not from the label, so a second call without a new
    // translation gives the same sentence, with the folder as it is now.
    lblDisabledFix->setText(FormatText(m_fixFormat, {GetCommonDataFolder()}));
}

void TfrmSplash::showEvent(QShowEvent* e)
{
    // Brought back from minimized (a show event of the window system), the box keeps the
    // page the user was reading: the steps of a showing run only when it opens.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    lblVersion->setText(Translate("rc_version") + u' '
                        + QString::fromLatin1(GlobalUtils::GetProductVersion(QCoreApplication::applicationFilePath())));
    const Qt::KeyboardModifiers held = SystemInput().KeyboardModifiers();
    // Both keys must be down together; one alone leaves the page hidden unless there are disabled
    // modules.
    const bool forced = (held & Qt::ControlModifier) && (held & Qt::ShiftModifier);
    const bool anyDisabled = !TFileManager::GetDisabledModules().IsEmpty();
    // Tabs are hidden, not removed, so indexOf still finds them and a later opening can show them
    // again.
    tabs->setTabVisible(tabs->indexOf(tabDisabledModules), forced || anyDisabled);
    tabs->setTabVisible(tabs->indexOf(tabAbout), !AboutText.isEmpty());
    // The box opens on the copyright page, shown through the same page change a click
    // runs.
    {
        // The signal would come only if another page was current before. Blocking it and calling
        // PageChanged by hand makes the page load exactly once in either case.
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentWidget(tabCopyright);
    }
    PageChanged(tabs->indexOf(tabCopyright));
    QDialog::showEvent(e);
    QWidget* owner = parentWidget() ? parentWidget()->window() : qobject_cast<QWidget*>(MainForm());
    // Moved after the base class has handled the event, because QDialog may place the window
    // itself there. Centre minus half size gives the corner: an owner frame of 800 by 600 at (100,
    // 100) has its centre at (499, 399), a box of 620 by 520 has (309, 259), so it goes to (190,
    // 140).
    if (owner && owner != this && owner->isVisible())
        move(owner->frameGeometry().center() - rect().center());
}

// Runs for clicks on a tab and, called directly, for each opening. With no current page the index
// is -1 and the page null, so the reader is emptied and no branch applies.
void TfrmSplash::PageChanged(int index)
{
    QWidget* page = tabs->widget(index);
    reader->Clear();
    if (page == tabAbout || page == tabCopyright) {
        if (reader->parentWidget() != page) {
            // A change of parent hides a widget, so the reader must be shown again explicitly
            // after it has joined the new page's layout.
            reader->setParent(page);
            page->layout()->addWidget(reader);
            reader->show();
        }
        if (page == tabAbout && Filters::HasHtmlTags(AboutText))
            reader->AddHtml(AboutText);
        else
            reader->LoadRtf(page == tabAbout ? AboutText : CopyrightText);
        reader->Format();
    } else if (page == tabDisabledModules) {
        // A list that has been filled is kept for the life of the box, while an empty one is asked
        // for again at the next visit.
        if (m_disabled->rowCount() == 0)
            m_disabled->setStringList(ToList(TFileManager::GetDisabledModules()));
    } else if (page == tabFiles) {
        FillFilesPage();
    }
}

// The path boxes are refreshed at each visit, the file rows collected just once.
void TfrmSplash::FillFilesPage()
{
    lblCompact->setVisible(PortableMode);
    const QString langs = LangManager() ? LangManager()->LangsDir() : QString();
    txtProgram->setText(QCoreApplication::applicationFilePath());
    txtSQLite->setText(SqliteLibraryPath());
    txtUserData->setText(GetUserDataFolder());
    txtCache->setText(GetCacheFolder());
    txtLangs->setText(langs);
    txtCommon->setText(GetCommonDataFolder());
    // Files that appear later in the run don't show up until the box is built anew. If nothing was
    // found, the next visit tries again.
    if (!m_files->Rows.empty())
        return;
    std::vector<TAboutFilesModel::TRow> rows;
    for (const QString& path : ToList(TFileManager::GetAllFiles())) {
        const QFileInfo fi(path);
        const QString suffix = fi.suffix();
        // The suffix is the part after the last dot, so "a.b.zip" gets the type ".zip". A name
        // without one gets an empty type instead of a lone dot.
        rows.push_back({fi.fileName(), suffix.isEmpty() ? QString() : u'.' + suffix, fi.absolutePath(),
                        fi.absolutePath()});
    }
    if (LangManager()) {
        for (const QString& name : LangManager()->Languages()) {
            const QString file = LangManager()->LangFileName(name);
            // The version is read from the language file itself and added if there is one:
            // "German" with version "2.1" becomes "German (ver. 2.1)", and without a version the
            // name stands alone.
            const QByteArray version = Utils::ReadIniValue(file, "_main_", "version", QByteArray());
            const QString caption = version.isEmpty()
                                        ? name
                                        : name + QStringLiteral(" (ver. ") + QString::fromUtf8(version) + u')';
            rows.push_back({caption, QStringLiteral(".lng"), file, QFileInfo(file).absolutePath()});
        }
    }
    m_files->SetRows(std::move(rows));
    // Applies a choice made before the rows existed or in an earlier box. With -1 the rows stay as
    // collected, module files first and then language files.
    if (SortColumn >= 0)
        m_files->SortBy(SortColumn, SortDescending);
}
