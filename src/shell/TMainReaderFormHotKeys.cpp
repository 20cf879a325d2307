// The main window's global hot keys (Ctrl+Shift with a key of the settings, working
// while another program has the keyboard) and the hints shown in its status cell.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <utility>
#include "THotKeyGrabber.h"
#include "TLangManager.h"
#include "TMainReaderForm.h"
#include "TVolumeManager.h"
#include "TZvApplication.h"
#include "Ttips2.h"
#include "zvCrashReport.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

namespace {
// The settings hold the key as a Windows virtual-key code: letters and digits are their
// upper-case character, F1..F24 are 0x70..0x87. 0 for anything else.
int QtKeyOfVirtualKey(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;  // Qt::Key_A.. and Qt::Key_0.. are the same codes
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    return 0;
}

// A hint is shown on one line with at most this many characters.
constexpr int HintLimit = 150;
}

void TMainReaderForm::CreateHotKeys()
{
    m_hotKeys = THotKeyGrabber::Create(this);
    m_hotKeys->OnHotKey = [this](int id) { HotKeyPressed(id); };
    RegisterHotKey(ChangeLangHotKey, "lang.hot.key", 'L');
    if (ReadConfigBool("hotkey", "clipview", true))
        RegisterHotKey(PasteHotKey, "cm.paste.hot.key", 'V');
    RegisterHotKey(ReloadBibleHotKey, "bible.module.reload.hot.key", 'R');
}

void TMainReaderForm::RegisterHotKey(int id, const char* setting, int defaultKey)
{
    const int key = QtKeyOfVirtualKey(ReadConfigInteger(setting, "general", defaultKey));
    // A key another program holds is simply not available.
    if (key == 0 || !m_hotKeys->Register(id, key, Qt::ControlModifier | Qt::ShiftModifier))
        m_hotKeys->Unregister(id);
}

void TMainReaderForm::ApplyPasteHotKey()
{
    if (ReadConfigBool("hotkey", "clipview", true) && !ReadConfigBool("disable", "clipview", false))
        RegisterHotKey(PasteHotKey, "cm.paste.hot.key", 'V');
    else
        m_hotKeys->Unregister(PasteHotKey);
}

void TMainReaderForm::HotKeyPressed(int id)
{
    try {
        switch (id) {
        case ChangeLangHotKey:
            ReloadLanguage();
            break;
        case PasteHotKey:
            if (CopyShownVerses)
                CopyShownVerses();
            break;
        case ReloadBibleHotKey:
            ReloadShownBibles();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Nothing leaves a native event's handler.
        ReportCrash(ExceptionText(e));
    }
}

void TMainReaderForm::ReloadLanguage()
{
    if (!LangManager())
        return;
    if (mnuLangs->actions().isEmpty())
        FillLanguageMenu();
    for (QAction* item : mnuLangs->actions())
        if (item->objectName().compare(LangManager()->CurrentLang(), Qt::CaseInsensitive) == 0) {
            // Choosing the current language again reads its file again.
            SelectLanguage(item);
            return;
        }
}

void TMainReaderForm::ReloadShownBibles()
{
    if (!m_volumes)
        return;
    // Each Bible once, however many panes show it: a second reload would free the
    // volume the first one handed out.
    TVolumes shown;
    for (TfmBibleView* pane : GetBiblePanes())
        if (TVolume* v = pane->ActiveVolume(); v && std::find(shown.begin(), shown.end(), v) == shown.end())
            shown.push_back(v);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Between freeing a volume and handing out the new one no event may reach a pane
    // that still holds the old one: the module library's event pumping is off meanwhile.
    struct Restore {
        TVolumeManager* volumes;
        bool pump = std::exchange(volumes->ProcessEventsWhileOpening, false);
        ~Restore()
        {
            volumes->ProcessEventsWhileOpening = pump;
            QApplication::restoreOverrideCursor();
        }
    } restore{m_volumes};
    QStringList failures;
    for (TVolume* old : shown) {
        ShowHint(QStringLiteral("Reloading ") + QFileInfo(old->GetFileName()).completeBaseName() +
                 QStringLiteral("..."));
        stBarMain->repaint();
        TVolume* now = nullptr;
        try {
            now = m_volumes->ReloadVolume(old);
        } catch (const std::exception& e) {
            // The Bible no longer opens: it is gone from every list, and from the panes.
            failures << ExceptionText(e);
        }
        HandOverBible(old, now);
    }
    ShowHint(QString());
    for (const QString& failure : std::as_const(failures))
        AppMessageBox(failure, MB_OK | MB_ICONERROR, this);
}

void TMainReaderForm::HandOverBible(TVolume* old, TVolume* now)
{
    if (old == now)
        return;
    if (DefaultBible == old)
        DefaultBible = now ? now : m_volumes->DefaultVolume;
    if (CurrentBible == old)
        CurrentBible = now ? now : DefaultBible;
    if (Ttips2* tips = Ttips2::Instance(); tips && tips->ContentBible == old) {
        tips->HideTip();
        tips->ContentBible = now;
    }
    // First every pane lets go of the old volume, then the panes render: a pane that
    // renders tells the others of its view, and none of them may still hold it.
    m_panes.Notify(TPaneNotice{TPaneNotice::BibleReplaced, now, nullptr, old});
    if (now)
        m_panes.Notify(TPaneNotice{TPaneNotice::BibleChanged, now});
    else
        RefreshBibleLists();
    // Items that carry the Bible (the Bible-info menu's) carry the new one; an item of
    // a Bible that is gone goes with it.
    if (mnuBibleInfo)
        for (QAction* item : mnuBibleInfo->actions())
            if (item->data().metaType() == QMetaType::fromType<void*>() && item->data().value<void*>() == old) {
                if (now)
                    item->setData(QVariant::fromValue<void*>(now));
                else
                    delete item;
            }
}

QString TMainReaderForm::HintForStatus(const QString& hint)
{
    QString text = hint;
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    if (text.size() > HintLimit)
        text = text.left(HintLimit) + QStringLiteral("...");
    return text;
}

void TMainReaderForm::ShowHint(const QString& hint)
{
    const QString text = HintForStatus(hint);
    if (stBarMain && text != stBarMain->text())
        stBarMain->setText(text);
}
