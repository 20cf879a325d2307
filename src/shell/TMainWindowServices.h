#pragma once
// What the lower libraries and the shell's own dialogs ask of the main window: the study
// pane's print preview, the cross-reference organiser, the program's web site, and the
// keys of windows that panels float in. The main window is found through the run's
// context when asked, so each service answers "none" before it exists and after it is
// gone.
#include "IMainWindowKeys.h"
#include "IProgramWebSite.h"
#include "IStudyPanePrinter.h"
#include "IXrefOrganizer.h"

class TMainWindowServices final : public IStudyPanePrinter,
                                  public IXrefOrganizer,
                                  public IProgramWebSite,
                                  public IMainWindowKeys {
public:
    void PrintBookView(TfmBookView& pane) override;
    bool CanOrganize() const override;
    void OrganizeXrefs() override;
    QString ProgramWebSite() const override;
    bool FloatingWindowKeyDown(QWidget* floatingWindow, QKeyEvent* e) override;
};
