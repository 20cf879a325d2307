// Filling the module properties dialog from a module: every showing reads the module anew.
// Also the texts the dialog computes: the file size, the language list and its stored
// form, the version date, and the about text (HTML, RTF or plain text).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include "RvEditor.h"
#include "TfrmModuleProperties.h"
#include "uHtmlViewer.h"
#include "zvEncoding.h"
#include "zvLanguageFlags.h"
#include "zvMarkupFilters.h"
#include "zvSafeFormat.h"
#include "zvSystem.h"
#include "zvSpTbxFontComboBox.h"

// ---- texts -----------------------------------------------------------------------------------

QString ModuleProps::SizeText(qint64 bytes, const QLocale& locale)
{
    // Fill passes -1 when the module's path is not an existing file.
    if (bytes < 0)
        return QStringLiteral("n/a");
    constexpr qint64 KB = 1024, MB = KB * 1024, GB = MB * 1024;
    QString shortForm;
    // Sizes below 1 KB and from 1 GB up are given in bytes, those between in KB or MB with one
    // decimal. 1536 bytes give 1536 / 1024 = "1.5 KB", followed by the exact count in brackets;
    // 500 bytes show the count twice. The limits are tested before rounding, so 1048575 bytes
    // still appear as 1024.0 KB.
    if (bytes < KB || bytes >= GB)
        shortForm = locale.toString(bytes) + QStringLiteral(" bytes");
    else if (bytes < MB)
        shortForm = locale.toString(double(bytes) / KB, 'f', 1) + QStringLiteral(" KB");
    else
        shortForm = locale.toString(double(bytes) / MB, 'f', 1) + QStringLiteral(" MB");
    return shortForm + QStringLiteral(" (") + locale.toString(bytes) + QStringLiteral(" bytes)");
}

// Builds "code - name" items in the order of the flag table. LanguageToStore relies on the code
// standing before the first dash, so the two must keep the same form.
QStringList ModuleProps::LanguageItems()
{
    QStringList items;
    for (int i = 0; i < LanguageFlags::FlagCount; ++i)
        items << QString::fromLatin1(LanguageFlags::LanguageCode(i)) + QStringLiteral(" - ")
                     + LanguageFlags::LanguageName(i);
    return items;
}

// Reduces a picked item to its code: "en - English" is stored as "en" if the table lists exactly
// that code. Text without a dash, or with something else before it, is stored as typed. The
// comparison is case-sensitive.
QString ModuleProps::LanguageToStore(const QString& text)
{
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return text;
    const QString code = text.left(dash).trimmed();
    const int index = LanguageFlags::LanguageToFlagIndex(code.toLatin1(), true);
    // Only the table's own code stands for the item; an alias before the dash is no item.
    if (index >= 0 && code == QString::fromLatin1(LanguageFlags::LanguageCode(index)))
        return code;
    return text;
}

// Month and day are not padded: 5 March 2024 becomes "2024-3-5". ParseVersionDate reads this form
// as well as "2024-03-05".
QByteArray ModuleProps::VersionDateText(const QDate& date)
{
    return QByteArray::number(date.year()) + '-' + QByteArray::number(date.month()) + '-'
           + QByteArray::number(date.day());
}

// Needs exactly three whole numbers in the order year, month, day; blanks around them are allowed.
// Years up to 1900 are refused, so "1900-12-31" gives a null date and "1901-1-1" a valid one. Fill
// shows today's date in place of a null one.
QDate ModuleProps::ParseVersionDate(const QByteArray& text)
{
    const QList<QByteArray> parts = text.trimmed().split('-');
    if (parts.size() != 3)
        return {};
    bool ok[3] = {};
    const int y = parts[0].trimmed().toInt(&ok[0]), m = parts[1].trimmed().toInt(&ok[1]),
              d = parts[2].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || y <= 1900)
        return {};
    return QDate(y, m, d);  // null when no such day
}

namespace ModuleProps {

// An information text into a view: HTML (converted from a Windows code page its meta
// element names), RTF (a bare body gets the frame), else plain text as one paragraph.
void LoadInfoText(RvReader& view, QByteArray text)
{
    TfrmHtmlViewer::AddInfoText(view, std::move(text));
}

} // namespace ModuleProps

// ---- filling ---------------------------------------------------------------------------------

namespace {

// The names are indexed by the kind's number, so their order must follow the enum. Clamping keeps
// the index inside the array: 9 gives "Unknown", -1 gives "Book". Fill uses this only when the
// label's list of types is too short.
const char* KindName(int kind)
{
    static const char* const names[] = {"Book", "Dictionary", "Commentary", "Media", "Reading Plan", "Virtual",
                                        "Unknown"};
    return names[std::clamp(kind, 0, 6)];
}

// Wider than the name suggests: every kind but a commentary counts, including books and media.
bool IsDictionaryFamily(TModuleKind kind)
{
    return kind != mkCommentary;
}

} // namespace

// The module must not be null. Several handlers are called by hand along the way, because a
// control set to the value it already has sends no change signal and its dependent controls would
// keep the state of the previous module.
void TfrmModuleProperties::Fill(const TModulePtr& module)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // chkUserClick sets this flag when it closes the dialog to have it opened again. Cleared here,
    // it does not carry over to the next closing.
    Reopen = false;
    m_module = module;
    TModule& m = *module;
    const TModuleKind kind = m.GetKind();
    const bool plan = kind == mkReadingPlan;
    const bool user = m.IsUserModule();

    cmbActions->setCurrentIndex(-1);
    // Disabled explicitly, since an index that was already -1 causes no change signal.
    cmdExecuteAction->setEnabled(false);
    {
        // Filling the box must not set off chkUserClick, which can ask a question, save the module
        // and close the dialog.
        const QSignalBlocker block(chkUser);
        chkUser->setChecked(user);
    }
    // Reads the check box, not the module, so it has to come after the box is set.
    ApplyUserFlagToFonts();
    chkAutosizeImages->setEnabled(!user);
    chkAutosizeImages->setChecked(m.AllowImagesAutoresize());
    chkCompressed->setChecked(m.Compressed);
    chkCompressed->setEnabled(!plan);
    chkCompressSD->setChecked(m.CompressedSearchData);
    chkCompressedClick();
    chkR2L->setChecked(m.IsRightToLeft());
    chkR2L->setEnabled(user);
    const bool dictionaryFamily = IsDictionaryFamily(kind);
    chkStrongs->setChecked(dictionaryFamily && m.IsStrongsDictionary());
    chkMorph->setChecked(dictionaryFamily && m.IsMorphologyDictionary());
    chkShowHiddenTopics->setEnabled(m.HasHiddenFlags && dictionaryFamily);
    // Config can be null; the box then stays unchecked.
    chkShowHiddenTopics->setChecked(m.Config && m.Config->IsTrue("show.hidden.topics"));

    optFontsMod->setChecked(m.GetPreserveFonts());
    optFontsDef->setChecked(!m.GetPreserveFonts());
    QStringList preserved;
    m.GetPreserveFontsList(preserved);
    // Names are trimmed here and again when saving, so stray blanks in the stored list do not look
    // like a change by the user.
    for (QString& name : preserved)
        name = name.trimmed();
    memoFonts->setPlainText(preserved.join(QStringLiteral(", ")));
    // Must follow ApplyUserFlagToFonts, which enables the list for every module that is not the
    // user's own; this call disables it again when the module's fonts are chosen.
    optFontsClick();
    const QString subjectsFont = Utf8ToWide(m.GetSubjectsFont());
    chkTopicsFont->setChecked(!subjectsFont.isEmpty());
    cmbTopicsFont->SetText(subjectsFont);
    chkTopicsFontClick();
    const int fontSize = m.GetSubjectsFontSize();
    chkTopicsFontSize->setChecked(fontSize > 0);
    // A size below 1 means that none is set: the field then shows 8 as a suggestion while its box
    // stays unchecked, and SaveFonts takes 0 for an unchecked box. A stored 11 shows as 11 with
    // the box checked.
    cmbTopicsFontSize->setCurrentText(QString::number(fontSize < 1 ? 8 : fontSize));
    chkTopicsFontSizeClick();

    txtAbbrev->setText(m.Abbrev);
    txtTitle->setText(m.Title);
    txtDescription->setPlainText(m.Description);
    txtTitleEnglish->setText(m.GetTitleEnglish());
    edtVersionMajor->setValue(m.VersionMajor);
    edtVersionMinor->setValue(m.VersionMinor);

    // The label's text serves as a comma-separated list of type names in the order of the kinds.
    // With "Book", "Dictionary" in it, kind 1 picks the second piece, and the quotes around it are
    // removed below.
    const QStringList kinds = lblTypes->text().split(u',');
    QString type = kind < kinds.size() ? kinds[kind].trimmed() : QString::fromLatin1(KindName(kind));
    if (type.size() >= 2 && type.startsWith(u'"') && type.endsWith(u'"'))
        type = type.mid(1, type.size() - 2);
    txtType->setText(type);
    txtContentType->setText(Utf8ToWide(m.ContentType.isEmpty() ? QByteArray("rtf") : m.ContentType));
    txtID->setText(m.Id);
    txtFileName->setText(m.FileName);
    // With the cursor at the end, a long path shows its last part, the file name.
    txtFileName->setCursorPosition(int(m.FileName.size()));
    const QFileInfo file(m.FileName);
    txtSize->setText(ModuleProps::SizeText(file.isFile() ? file.size() : -1));

    m_shownLang = m.GetConfigText("lang");
    cmbLang->setCurrentText(m_shownLang);
    cmbLangChange();
    txtAuthor->setText(m.GetConfigText("author"));
    txtPublisher->setText(m.GetConfigText("publisher"));
    txtISBN->setText(m.GetConfigText("isbn"));
    txtCategories->setText(m.GetConfigText("categories"));
    txtKeywords->setText(m.GetConfigText("keywords"));
    txtCreator->setText(m.GetConfigText("creator"));
    txtContributors->setText(m.GetConfigText("contributors"));
    txtSource->setText(m.GetConfigText("source"));
    txtEditorialComments->setPlainText(m.GetConfigText("editorial.comments"));
    txtStatus->setText(m.GetConfigText("status"));
    txtPublishDate->setText(m.GetConfigText("publish.date"));
    const QDate stored = ModuleProps::ParseVersionDate(m.Config ? m.Config->Value("version.date") : QByteArray());
    // Remembers the date as shown, today's included, because cmdOKClick compares with it to tell
    // whether the user changed the date.
    m_shownDate = stored.isValid() ? stored : QDate::currentDate();
    dateVersion->setDate(m_shownDate);

    // The same condition guards the writing of description, English title and about text in
    // cmdOKClick; keep the two in step.
    ApplyEditability(user || plan);
    FillAbout();

    QString caption;
    // When the caption template cannot be filled in, the title alone serves as caption.
    setWindowTitle(SafeFormat(m_captionTemplate, {m.Title}, caption) ? caption : m.Title);
    // Exactly one of these two tabs is visible: the reading plan tab for plans, the settings tab
    // for every other kind.
    Properties->setTabVisible(Properties->indexOf(tabSettings), !plan);
    Properties->setTabVisible(Properties->indexOf(tabReadingPlan), plan);
    Properties->setCurrentWidget(tabProperties);
    scroll->verticalScrollBar()->setValue(0);

    // The links are built from the texts in the author, categories, keywords and language fields,
    // so this has to come after those are filled.
    CreateLinks();
    groupActions->setVisible(kind != mkVirtualBook);
}

// Text fields become read-only instead of disabled, so their content can still be selected and
// copied; grey marks them. The language, date and version controls are disabled outright. Both
// states are set each time, so a field made grey for one module recovers for the next.
void TfrmModuleProperties::ApplyEditability(bool editable)
{
    const QPalette normal = QApplication::palette();
    QPalette grey = normal;
    grey.setColor(QPalette::Base, normal.color(QPalette::Button));
    for (QLineEdit* e : {txtAuthor, txtPublisher, txtISBN, txtCategories, txtKeywords, txtCreator, txtContributors,
                         txtSource, txtStatus, txtPublishDate, txtTitleEnglish, txtID, txtTitle}) {
        e->setReadOnly(!editable);
        e->setPalette(editable ? normal : grey);
    }
    for (QPlainTextEdit* e : {txtEditorialComments, txtDescription}) {
        e->setReadOnly(!editable);
        e->setPalette(editable ? normal : grey);
    }
    for (QWidget* w : {static_cast<QWidget*>(cmbLang), static_cast<QWidget*>(dateVersion),
                       static_cast<QWidget*>(edtVersionMajor), static_cast<QWidget*>(edtVersionMinor)})
        w->setEnabled(editable);
    reader->setReadOnly(!editable);
    reader->setPalette(editable ? normal : grey);
    // The abbreviation is the user's own in every module.
    txtAbbrev->setReadOnly(false);
}

// Loading is not an edit by the user: cmdOKClick writes the about text whenever the reader counts
// as modified, so the mark is cleared last.
void TfrmModuleProperties::FillAbout()
{
    reader->Clear();
    ModuleProps::LoadInfoText(*reader, m_module->About);
    reader->SetModified(false);
}

// Goes by the check box and not by the module, because chkUserClick calls it before the new flag
// is saved.
void TfrmModuleProperties::ApplyUserFlagToFonts()
{
    const bool user = chkUser->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblFontsReader), static_cast<QWidget*>(optFontsMod),
                       static_cast<QWidget*>(optFontsDef), static_cast<QWidget*>(lblFontsSub),
                       static_cast<QWidget*>(memoFonts)})
        w->setEnabled(!user);
    memoFonts->setReadOnly(user);
}

// The list can be edited only with optFontsDef chosen, the same choice under which cmdOKClick
// stores it, and never while the user box is checked.
void TfrmModuleProperties::optFontsClick()
{
    memoFonts->setEnabled(optFontsDef->isChecked() && !chkUser->isChecked());
}

// Disabling leaves the chosen font in the field, so checking the box again brings it back.
// SaveFonts stores an empty name while the box is unchecked.
void TfrmModuleProperties::chkTopicsFontClick()
{
    cmbTopicsFont->setEnabled(chkTopicsFont->isChecked());
}

void TfrmModuleProperties::chkTopicsFontSizeClick()
{
    cmbTopicsFontSize->setEnabled(chkTopicsFontSize->isChecked());
}

// SaveFonts converts the text without a check of its own, and something like "12pt" would become 0
// there. Such text is therefore replaced on leaving the field by the module's stored size, or by 8
// if there is none.
void TfrmModuleProperties::cmbTopicsFontSizeExit()
{
    bool ok = false;
    cmbTopicsFontSize->currentText().trimmed().toInt(&ok);
    if (!ok) {
        const int size = m_module ? m_module->GetSubjectsFontSize() : 0;
        cmbTopicsFontSize->setCurrentText(QString::number(size == 0 ? 8 : size));
    }
}

// The second box is only disabled and keeps its check mark. SaveCompression combines the two, so
// search data is not stored compressed in an uncompressed module.
void TfrmModuleProperties::chkCompressedClick()
{
    chkCompressSD->setEnabled(chkCompressed->isChecked());
}

void TfrmModuleProperties::cmdOpenFolderClick()
{
    if (m_module)
        GlobalUtils::ShowInExplorer(m_module->FileName);
}
