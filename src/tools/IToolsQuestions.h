#pragma once
// The tools' questions that wait for the user's answer in a dialog: the module files to
// install, replacing an installed file, an archive's password, the file of a new reading
// plan, and the dialogs the tools run modally (the daily readings' options). The program
// asks with the real dialogs (TToolsQuestionDialogs, provided by the shell); a test answers
// through a fake of its own. Without any (the tools on their own) every question is
// cancelled and a dialog runs modally.
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class IToolsQuestions {
public:
    virtual ~IToolsQuestions() = default;
    // The module files to install (the install dialog's Browse); empty on Cancel.
    virtual QStringList FilesToInstall(QWidget* parent, const QString& filter) = 0;
    // Whether an installed file is replaced: IDYES, IDNO or TfrmInstallModules::IdYesToAll.
    virtual int ReplaceInstalledFile(QWidget* parent, const QString& text) = 0;
    // An archive's password; false when the user gives none.
    virtual bool ArchivePassword(QWidget* parent, const QString& title, const QString& prompt, QString& password) = 0;
    // The path of a new reading plan's file, asked in folder with the proposed name; empty
    // on Cancel. Overwriting is the wizard's to refuse: the question only picks a name.
    virtual QString ReadingPlanFile(QWidget* owner, const QString& folder, const QString& proposed) = 0;
    // Shows the dialog modally until the user closes it; the dialog's result code.
    virtual int RunDialog(QDialog& dialog) = 0;
};
