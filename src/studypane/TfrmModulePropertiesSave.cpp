// OK in the module properties dialog: every property is written in a fixed order, and only
// when its control now differs from the module, so that an OK without changes leaves the
// file and the settings exactly as they were (a publisher's module gains no keys). The user
// flag closes the dialog, saves and opens it again so that the editable fields follow it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include "RvEditor.h"
#include "TfrmModuleProperties.h"
#include "TfrmWait.h"
#include "zvEncoding.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSpTbxFontComboBox.h"

namespace {

// The fonts list as typed: ";" and line breaks separate like ",", pieces trimmed.
QStringList FontsFromMemo(QString text)
{
    text.replace(u';', u',');
    text.replace(QStringLiteral("\r\n"), QStringLiteral(","));
    text.replace(u'\n', u',');
    QStringList list = text.split(u',');
    for (QString& name : list)
        name = name.trimmed();
    return list;
}

QStringList TrimmedPreserveList(const TModule& m)
{
    QStringList list;
    m.GetPreserveFontsList(list);
    for (QString& name : list)
        name = name.trimmed();
    return list;
}

} // namespace

bool TfrmModuleProperties::cmdOKClick()
{
    if (!m_module)
        return true;
    TModule& m = *m_module;
    try {
        const bool plan = m.GetKind() == mkReadingPlan;
        if (m.IsUserModule() || plan) {
            if (txtDescription->toPlainText() != m.Description)
                m.SetDescription(txtDescription->toPlainText());
            if (txtTitleEnglish->text() != m.GetTitleEnglish())
                m.SetTitleEnglish(txtTitleEnglish->text());
            if (reader->Modified())
                m.SetAbout(reader->ContentBytes(false));
        }

        const bool becameUser = chkUser->isChecked() && !m.IsUserModule();
        m.SetUserModule(chkUser->isChecked());
        // A module that became the user's keeps title and abbreviation in its own file from
        // now on: written there even when the texts stayed.
        if (txtAbbrev->text() != m.Abbrev || (becameUser && m.GetConfigText("abbrev") != txtAbbrev->text()))
            m.SetAbbrev(txtAbbrev->text());
        if (becameUser && m.GetConfigText("title") != txtTitle->text())
            m.StoreConfig("title", WideToUtf8(txtTitle->text()));
        m.SetTitle(txtTitle->text());

        m.SetRightToLeft(chkR2L->isChecked());
        if (chkAutosizeImages->isChecked() != m.AllowImagesAutoresize())
            m.SetAllowImagesAutoresize(chkAutosizeImages->isChecked());

        if (edtVersionMajor->value() >= 0)
            m.SetVersionMajor(edtVersionMajor->value());
        if (edtVersionMinor->value() >= 0)
            m.SetVersionMinor(edtVersionMinor->value());

        if (cmbLang->currentText() != m.GetConfigText("lang"))
            m.SetConfigText("lang", ModuleProps::LanguageToStore(cmbLang->currentText()));

        const std::pair<const char*, QString> keys[] = {
            {"author", txtAuthor->text()},
            {"publisher", txtPublisher->text()},
            {"isbn", txtISBN->text()},
            {"categories", txtCategories->text()},
            {"keywords", txtKeywords->text()},
            {"creator", txtCreator->text()},
            {"contributors", txtContributors->text()},
            {"source", txtSource->text()},
            {"editorial.comments", txtEditorialComments->toPlainText()},
            {"status", txtStatus->text()},
            {"publish.date", txtPublishDate->text()},
        };
        for (const auto& [key, value] : keys)
            m.SetConfigText(key, value);  // writes only a changed value
        // A date the user did not touch is not written: a module without one shows today
        // and must not be given today's date.
        if (dateVersion->date() != m_shownDate)
            m.StoreConfig("version.date", ModuleProps::VersionDateText(dateVersion->date()));

        if (txtID->text() != m.Id)
            m.SetId(txtID->text());
        if (optFontsMod->isChecked() != m.GetPreserveFonts())
            m.SetPreserveFonts(optFontsMod->isChecked());
        SaveFonts();
        if (optFontsDef->isChecked()) {
            const QStringList fonts = FontsFromMemo(memoFonts->toPlainText());
            if (fonts != TrimmedPreserveList(m) && !(fonts == QStringList{QString()} && TrimmedPreserveList(m).isEmpty()))
                m.SetPreserveFontsList(fonts);
        }
        m.SetShowHiddenTopics(chkShowHiddenTopics->isChecked());
        SaveCompression();
    } catch (const std::exception& e) {
        // What was written before the failing step stays written; the dialog stays open.
        AppMessageBox(ExceptionMessage(e), MB_OK | MB_ICONERROR, this);
        return false;
    }
    return true;
}

void TfrmModuleProperties::SaveFonts()
{
    TModule& m = *m_module;
    const QByteArray font = chkTopicsFont->isChecked() ? WideToUtf8(cmbTopicsFont->Text()) : QByteArray();
    if (font != m.GetSubjectsFont())
        m.SetSubjectsFont(font);
    int size = 0;
    if (chkTopicsFontSize->isChecked())
        size = cmbTopicsFontSize->currentText().trimmed().toInt();
    if (size != m.GetSubjectsFontSize())
        m.SetSubjectsFontSize(size);
}

void TfrmModuleProperties::SaveCompression()
{
    TModule& m = *m_module;
    const bool compressed = chkCompressed->isChecked();
    if (compressed == m.Compressed && chkCompressSD->isChecked() == m.CompressedSearchData)
        return;
    cmdOK->setEnabled(false);
    struct TRestore {
        QPushButton* ok;
        ~TRestore() { ok->setEnabled(true); }
    } restore{cmdOK};
    TWaitScope wait(this, Translate("rc_mp_compress"));
    m.SetCompressed(compressed);
    // Search data is compressed only inside a compressed module.
    m.SetCompressedSearchData(compressed && chkCompressSD->isChecked());
}

void TfrmModuleProperties::chkUserClick()
{
    if (m_userClickRunning || !m_module)
        return;
    if (chkUser->isChecked()
        && AppMessageBox(Translate("rc_mp_user"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDYES) {
        const QSignalBlocker block(chkUser);
        chkUser->setChecked(false);
        return;
    }
    m_userClickRunning = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{m_userClickRunning};
    ApplyUserFlagToFonts();
    AppMessageBox(Translate("rc_mp_reopen"), MB_OK | MB_ICONINFORMATION, this);
    Reopen = true;
    if (cmdOKClick())
        accept();
    else
        Reopen = false;  // the dialog stays open on the failed save; no loop after it
}
