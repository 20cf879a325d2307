// The Bible view options dialog: creation, the category tree, showing and hiding, the
// buttons and the texts set after each translation.
#include "TfrmOptions.h"
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>
#include <QVBoxLayout>
#include "IShellQuestions.h"
#include "IXrefOrganizer.h"
#include "TLangManager.h"
#include "WindowPositions.h"
#include "zvAppContext.h"
#include "zvColorButton.h"
#include "zvErrors.h"
#include "zvFormUtils.h"
#include "zvLayoutHelpers.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSettings.h"
#include "zvSysUtils.h"

namespace {

// The single dialog, null before EnsureCreated first makes it and again after FreeInstance.
TfrmOptions* g_instance = nullptr;

// The names the tree shows while the language gives no list of exactly eleven.
const char* const BuiltInCategories[TfrmOptions::PageCount] = {
    "Fonts colors and styles",
    "General behavior and Compare view options",
    "Paragraphs and headings",
    "Strong's numbers.",
    "Morphology codes",
    "Footnotes and Cross-references ",
    "Commentary links",
    "Inline commentaries",
    "Word lookup dictionaries",
    "Word click options",
    "General options",
};

// The translated names as the language file gives them in the hidden list.
const char* const CategoryItems[TfrmOptions::PageCount] = {
    "Fonts colors and styles",
    "General behavior and Compare view options",
    "Paragraphs and headings",
    "Strong's numbers",
    "Morphology codes",
    "Footnotes and Cross-references",
    "Commentary links",
    "Inline commentaries",
    "Word lookup dictionaries",
    "Word click options",
    "General options",
};

// The least height of a category row in pixels; a wrapped caption may make it taller.
constexpr int MinRowHeight = 21;

// The colour of the odd rows and of the line under every row: the button face at
// luminance 235 of 240; the selected row: the tree's colour darkened by 20 per channel.
QColor OddRowColor(const QPalette& p)
{
    return ToQColor(Utils::ColorWithLuminance(FromQColor(p.color(QPalette::Button)), 235));
}

QColor SelectedRowColor(const QPalette& p)
{
    const QColor c = p.color(QPalette::Base);
    // Channels stop at 0, since a negative value would make the colour invalid: 255 becomes 235,
    // and 10 becomes 0.
    return QColor(std::max(0, c.red() - 20), std::max(0, c.green() - 20), std::max(0, c.blue() - 20));
}

// Draws the category rows: wrapped captions, alternating and selected backgrounds, a
// line along the bottom of each row.
class TCategoryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole row without the base class, background first so that the line and the
    // caption lie on top of it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& pal = option.palette;
        QColor back = index.row() % 2 ? OddRowColor(pal) : pal.color(QPalette::Base);
        // Selection wins over the alternating colour, whichever row it is.
        if (option.state & QStyle::State_Selected)
            back = SelectedRowColor(pal);
        painter->fillRect(option.rect, back);
        painter->setPen(pal.color(QPalette::Button));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->setPen(pal.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(4, 1, -4, -1), Qt::AlignVCenter | Qt::TextWordWrap,
                          index.data().toString());
    }

    // Measures with the same wrapping and margins as paint, so a caption gets the height it needs.
    // The two have to be changed together.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The 8 pixels are paint's margins of 4 on either side, so a row 190 wide wraps at 182.
        // While the view has given no width yet, 160 is assumed, and 40 is the least.
        const int width = std::max(40, option.rect.width() > 0 ? option.rect.width() - 8 : 160);
        const QRect r = option.fontMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                        index.data().toString());
        // The 2 pixels are paint's margins above and below: a caption 30 high gives a row of 32,
        // one 15 high gives 17 and is raised to 21.
        return QSize(width, std::max(MinRowHeight, r.height() + 2));
    }
};

} // namespace

// The tree's rows: one caption per page, the page being the row's number.
class TOptionsCategoryModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    // The reset clears the view's current row, so a caller that wants to keep it has to restore
    // it, as RebuildTree does.
    void SetCaptions(const QStringList& captions)
    {
        beginResetModel();
        m_captions = captions;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_captions.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_captions.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_captions[index.row()];
        return {};
    }

private:
    QStringList m_captions;
};

// The static initialiser runs once in the process, so the cleanup routine is registered a single
// time however often the dialog is asked for.
TfrmOptions* TfrmOptions::EnsureCreated()
{
    // Freed with the application: a widget must not outlive it.
    static const bool freedAtExit = [] {
        qAddPostRoutine(&TfrmOptions::FreeInstance);
        return true;
    }();
    Q_UNUSED(freedAtExit);
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmOptions; });
}

// Never creates the dialog, unlike EnsureCreated, so the result may be null.
TfrmOptions* TfrmOptions::Instance()
{
    return g_instance;
}

// Clearing the pointer keeps Instance from handing out the deleted dialog; a call with no dialog
// does nothing.
void TfrmOptions::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// Runs the shared dialog for one settings section and gives back its result. A page outside 0 to
// PageCount - 1 asks for no particular page. Page 3 is posted as 4, which event turns back into 3.
int TfrmOptions::Execute(const QString& section, int page, TVolume* shownBible)
{
    TfrmOptions* dialog = EnsureCreated();
    // Set before the dialog runs, because showing it loads the active page and Section depends on
    // IniSection.
    dialog->IniSection = section;
    dialog->ShownBible = shownBible;
    // Handled once the dialog is on screen; the number is one above the page so that 0
    // means "no page".
    if (page >= 0 && page < PageCount)
        ZvPostMessage(dialog, ZvMessages::WM_OPTIONS_SHOW_PAGE, quintptr(page + 1));
    const int result = RunShellDialog(*dialog);
    dialog->ShownBible = nullptr;  // the Bible may go before the next opening
    return result;
}

TfrmOptions::TfrmOptions()
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Bible view options"));
    setModal(true);
    setSizeGripEnabled(true);

    lblTop = FormUtils::MakeLabel(this, "lblTop", QStringLiteral("Click on a category to set corresponding options"),
                                  false, true);
    // Never shown: it only carries the category names as items that a translation can replace, and
    // RebuildTree reads them back.
    Categories = new QComboBox(this);
    Categories->setObjectName(QStringLiteral("Categories"));
    for (const char* item : CategoryItems)
        Categories->addItem(QString::fromLatin1(item));
    Categories->hide();

    vt = new QTreeView(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setHeaderHidden(true);
    vt->setRootIsDecorated(false);
    // Wrapped captions give rows of different heights, so the view must ask for the height of each
    // one.
    vt->setUniformRowHeights(false);
    vt->setWordWrap(true);
    vt->setItemDelegate(new TCategoryDelegate(vt));
    vt->setFixedWidth(190);
    // The model has to be set before the selection signal is connected below, since setModel gives
    // the view a new selection model.
    m_categories = new TOptionsCategoryModel(vt);
    vt->setModel(m_categories);

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    CreatePages();

    lblGeneral = FormUtils::MakeLabel(
        this, "lblGeneral",
        QStringLiteral("These options apply to the Bible view that was active when you opened this window. "
                       "A new Bible view starts with the options of the active one."),
        true);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("&OK"));
    cmdApply = FormUtils::MakeButton(this, "cmdApply", QStringLiteral("&Apply"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmOptions::cmdOKClick);
    connect(cmdApply, &QPushButton::clicked, this, &TfrmOptions::cmdApplyClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(vt);
    body->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblGeneral, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdCancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblTop);
    root->addLayout(body, 1);
    root->addLayout(buttons);
    // Runs after the controls are made, because Register takes in only the children that exist at
    // that moment.
    Register(this);

    RebuildTree();
    // Choosing a category shows its page and loads it on first use. Changes made by the dialog
    // itself are kept out through m_selectingRow.
    connect(vt->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && !m_selectingRow) {
            pages->setCurrentIndex(current.row());
            LoadPage(current.row());
        }
    });
    ConnectRules();
    GlobalUtils::ScaleForDpi(this);
    // With no language manager the finishing steps run directly, so the shared captions, the links
    // and the page width are still set.
    if (LangManager())
        LangManager()->AddForm(this, [this] { AfterTranslate(); });
    else
        AfterTranslate();
    resize(780, 560);
}

void TfrmOptions::ThrowMissing(const char* name)
{
    throw EZvError(QStringLiteral("The options dialog has no control ") + QString::fromLatin1(name));
}

// Looks through all levels below root, so controls inside the pages are found as well. Root itself
// and objects without a name are left out; anything created later needs another call.
void TfrmOptions::Register(QObject* root)
{
    for (QObject* o : root->findChildren<QObject*>())
        if (!o->objectName().isEmpty())
            m_controls.insert(o->objectName().toLatin1(), o);
}

// Null for an unknown name, for a control deleted meanwhile and for a named object that is no
// widget, such as a layout.
QWidget* TfrmOptions::ControlByName(const char* name) const
{
    return qobject_cast<QWidget*>(m_controls.value(QByteArray(name)).data());
}

// An empty section name stands for the general settings.
QString TfrmOptions::Section() const
{
    return IniSection.isEmpty() ? QStringLiteral("general") : IniSection;
}

int TfrmOptions::ActivePage() const
{
    return pages->currentIndex();
}

// The page's "Tag" property is the mark: LoadPage sets it to 1, hideEvent puts it back to 0, and a
// page never marked reads as 0. A page number out of range counts as not loaded.
bool TfrmOptions::PageLoaded(int page) const
{
    const QWidget* w = pages->widget(page);
    return w && w->property("Tag").toInt() == 1;
}

// Keeps the page and the tree row together; a number out of range changes nothing.
void TfrmOptions::SetActivePage(int page)
{
    if (page < 0 || page >= PageCount)
        return;
    pages->setCurrentIndex(page);
    const QModelIndex row = m_categories->index(page);
    // Making the current row current again sends no signal, so in that case the page is loaded
    // directly.
    if (vt->currentIndex() != row)
        vt->setCurrentIndex(row);  // loads the page
    else
        LoadPage(page);
}

void TfrmOptions::RebuildTree()
{
    // The language's list counts only when it names all eleven categories.
    QStringList captions;
    if (Categories->count() == PageCount)
        for (int i = 0; i < PageCount; ++i)
            captions << Categories->itemText(i);
    else
        for (const char* name : BuiltInCategories)
            captions << QString::fromLatin1(name);
    // Remembered before SetCaptions resets the model and the view loses its current row; -1 when
    // there was none.
    const int current = vt->currentIndex().row();
    // While the flag is set, restoring the row neither switches nor loads a page, so a change of
    // language leaves edited controls alone.
    m_selectingRow = true;
    m_categories->SetCaptions(captions);
    if (current >= 0)
        vt->setCurrentIndex(m_categories->index(current));
    m_selectingRow = false;
}

// Derives what the translation does not set by itself, and may run repeatedly, so each step has to
// give the same result when repeated.
void TfrmOptions::AfterTranslate()
{
    RebuildTree();
    // The colour buttons share the "Default" and "Other..." captions of the first one.
    auto* first = Ctl<TZvColorButton>("clrDefFont");
    for (TZvColorButton* button : findChildren<TZvColorButton*>())
        if (button != first) {
            button->SetCaptionDefault(first->CaptionDefault());
            button->SetCaptionOther(first->CaptionOther());
        }
    // The caption is plain text in the language file; both labels show it as a link.
    QString link = lblBStrongMorphAdvanced->text();
    // Text that is already a link is left as it is, or a second run without a new translation
    // would wrap it twice. Escaping keeps characters such as an ampersand from being read as
    // markup.
    if (!link.startsWith(QLatin1String("<a ")))
        link = QStringLiteral("<a href=\"#\">") + link.toHtmlEscaped() + QStringLiteral("</a>");
    lblBStrongMorphAdvanced->setText(link);
    lblBStrongMorphAdvanced2->setText(link);
    // The edit box has no hint of its own and takes over its label's, in the current language.
    Ctl<QLineEdit>("editBDctsDelay")->setToolTip(Ctl<QLabel>("lblBDctsDelay")->toolTip());
    LayOutBackgroundRow();
    FitPagesWidth();
}

// Makes the page area wide enough for its widest page, so that pages need no sideways scrolling
// unless the screen is too narrow.
void TfrmOptions::FitPagesWidth()
{
    int widest = 0;
    int scrollBar = 0;
    // Only pages that are scroll areas are measured, by their content, as the scroll area itself
    // would not tell the full width.
    for (int i = 0; i < pages->count(); ++i)
        if (auto* scroll = qobject_cast<QScrollArea*>(pages->widget(i))) {
            widest = std::max(widest, scroll->widget()->sizeHint().width());
            scrollBar = std::max(scrollBar, scroll->verticalScrollBar()->sizeHint().width());
        }
    // A long page scrolls down: room for its scroll bar beside the widest line.
    int wanted = widest + scrollBar + 2;
    // The dialog may take nine tenths of the screen, less the tree. With content 600 and a scroll
    // bar 17 wide, 619 is wanted; a screen 800 wide allows 720 - 190 = 530.
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 9 / 10 - vt->width());
    // On a very narrow screen the limit can fall below 0, which is no valid minimum width.
    pages->setMinimumWidth(std::max(0, wanted));
}

void TfrmOptions::LayOutBackgroundRow()
{
    // The button fits its caption in the current language, the path follows it and ends
    // inside the page.
    FitButtonToCaption(cmdBackgroundImage, false);
    // The label first gets the full width of its text and keeps its height; it is shortened only
    // after it has been placed, when the room left beside the button is known.
    lblBackgroundImagePathVisible->resize(lblBackgroundImagePathVisible->sizeHint().width(),
                                          lblBackgroundImagePathVisible->height());
    PlaceRightOf(cmdBackgroundImage, lblBackgroundImagePathVisible);
    FitWidthToParent(lblBackgroundImagePathVisible);
}

// Brings the dialog up to date at each showing, since the one instance is reused and hideEvent has
// marked its pages as not loaded.
void TfrmOptions::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Asked again at every showing; the button stays hidden when the service is absent or cannot
    // organize now.
    const IXrefOrganizer* organizer = FindService<IXrefOrganizer>();
    cmdOrganizeXrefs->setVisible(organizer && organizer->CanOrganize());
    FillLookupDictionaries();
    if (!vt->currentIndex().isValid()) {
        // The first row is chosen without the selection handler, so the page is loaded once, by
        // the call below.
        m_selectingRow = true;
        vt->setCurrentIndex(m_categories->index(0));
        m_selectingRow = false;
        pages->setCurrentIndex(0);
    }
    LoadPage(ActivePage());
    // Row heights depend on the width of the view, so they are worked out again now that it is
    // shown.
    vt->doItemsLayout();
    // The very first showing opens the Bible page, later ones the page left last. A page asked for
    // in Execute arrives afterwards as a posted message and so wins over both.
    if (FirstShow) {
        FirstShow = false;
        SetActivePage(pgBible);
    }
    LayOutBackgroundRow();
}

// Clearing the marks also discards the edits of a cancelled dialog: the next load overwrites the
// controls, and SaveSettings skips the pages until then.
void TfrmOptions::hideEvent(QHideEvent* e)
{
    // The next showing reads every page from the settings again, also after Apply.
    for (int i = 0; i < pages->count(); ++i)
        pages->widget(i)->setProperty("Tag", 0);
    QDialog::hideEvent(e);
}

bool TfrmOptions::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_OPTIONS_SHOW_PAGE) {
        const auto* m = static_cast<TZvMessageEvent*>(e);
        // The message carries the page plus one, so 4 opens page 3; 0 asks for none but is still
        // consumed.
        if (m->WParam != 0)
            SetActivePage(int(m->WParam) - 1);
        return true;
    }
    return QDialog::event(e);
}

// Fills a page's controls from the settings once per showing, so going back to a page keeps what
// was edited there. Without settings the page stays unmarked and a later call can still load it.
void TfrmOptions::LoadPage(int page)
{
    QWidget* w = pages->widget(page);
    const TTntMemIniFile* ini = GetConfig();
    if (!w || !ini || w->property("Tag").toInt() == 1)
        return;
    w->setProperty("Tag", 1);
    // ApplyRules comes last because it has to work on the values that were just loaded.
    LoadKeys(page, *ini);
    LoadSpecial(page, *ini);
    ApplyRules(page);
}

// Pages not loaded in this showing are skipped: their controls do not hold the current settings
// and would overwrite them with stale or initial values.
void TfrmOptions::SaveSettings(TTntMemIniFile& ini)
{
    for (int page = 0; page < PageCount; ++page) {
        if (!PageLoaded(page))
            continue;
        SaveKeys(page, ini);
        SaveSpecial(page, ini);
    }
}

void TfrmOptions::cmdApplyClick()
{
    if (TTntMemIniFile* ini = GetConfig())
        SaveSettings(*ini);
    // Sent after saving, so the main form finds the new values in the settings; it is sent even
    // when there was no configuration to save to.
    ZvSendMessage(MainForm(), ZvMessages::WM_OPTIONS_CHANGED);
}

void TfrmOptions::cmdOKClick()
{
    // Saving has to come before accept, because hiding the dialog clears the loaded marks and
    // SaveSettings would then skip every page.
    cmdApplyClick();
    accept();
}
