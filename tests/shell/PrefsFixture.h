#pragma once
// The program on the sample Bibles with its Preferences opened the way the user opens
// them: the main window's command runs the dialog modally, and the test acts inside it
// (while the modal loop runs) before pressing OK or Cancel. The start-up entry goes to a
// temporary XDG_CONFIG_HOME, never to the real ~/.config.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include "ShellFixture.h"
#include "TVolumeManager.h"
#include "TfmBibleTexts.h"
#include "uFrmClipViewOptions.h"
#include "zvAutostart.h"

class PrefsProgram : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        xdgConfig = ZvTest::MakeTempDir("xdg") + "/";
        qputenv("XDG_CONFIG_HOME", xdgConfig.toUtf8());
        Autostart::SetProgramPathForTests(programPath);
    }
    void TearDown() override
    {
        PortableProgram::TearDown();
        Autostart::SetProgramPathForTests(QString());
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    // Opens the Preferences by the main window's command; `act` runs inside the modal
    // dialog. Unless `act` closed it, OK is clicked when `ok`, else Cancel. Answers
    // whether the dialog ended with OK.
    bool RunPrefs(TMainReaderForm* main, const std::function<void(TfrmClipViewOptions*)>& act, bool ok = true)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TfrmClipViewOptions* dialog = TfrmClipViewOptions::Existing();
            if (!dialog || !dialog->isVisible())
                return;
            ran = true;
            act(dialog);
            if (dialog->isVisible() && ok)
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            // A refused OK leaves the dialog open: the test ends it.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        });
        main->actOptions->trigger();
        EXPECT_TRUE(ran) << "the Preferences did not open";
        return TfrmClipViewOptions::Existing() && TfrmClipViewOptions::Existing()->result() == QDialog::Accepted;
    }

    TTntMemIniFile& Ini() { return *GetConfig(); }
    TVolume* Bible(const char* name) { return run->MainWindow()->Volumes()->FindByFileName(name); }
    static void Click(QAbstractButton* button)
    {
        // The control's page first, as the user would find it.
        for (QWidget* w = button; w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        else
            button->click();  // the boxes the dialog keeps hidden
    }

    QString xdgConfig;
    const QString programPath = QStringLiteral("/opt/Zelvora Test/zelvora");

private:
    QByteArray m_oldConfig;
};
