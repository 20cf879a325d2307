#pragma once
// The widget faces of services that the lower libraries declare without widgets: the
// message box, the crash-report dialog, the folder picker of the module library, the
// translated captions of message boxes and the editor actions' box. TAppServices provides
// them before the core services start, so that even a language that fails to load is
// reported in a real box.
#include "ICrashReportAssistant.h"
#include "IEditorMessageBox.h"
#include "IFolderPicker.h"
#include "IMessageBox.h"
#include "IMessageBoxCaptions.h"

// The message box on screen (ShowWidgetMessageBox).
class TWidgetMessageBox final : public IMessageBox {
public:
    int Show(const TMessageBoxRequest& request) override;
};

// The dialog that asks what the user was doing when an error was not handled.
class TWidgetCrashReportAssistant final : public ICrashReportAssistant {
public:
    bool Ask(const QString& title, QString& email, QString& description) override;
};

// The desktop's folder dialog over the active window.
class TWidgetFolderPicker final : public IFolderPicker {
public:
    QString BrowseForFolder(const QString& caption) override;
};

// Button texts and box captions from the current language file (rc_SMsgDlg...).
class TLanguageMessageBoxCaptions final : public IMessageBoxCaptions {
public:
    QString ButtonCaption(TMsgDlgBtn button) const override;
    QString DialogCaption(TMsgDlgType kind) const override;
};

// The editor actions' boxes are the program's own box (AppMessageBox).
class TEditorAppMessageBox final : public IEditorMessageBox {
public:
    int Show(const QString& text, uint32_t flags) override;
};
