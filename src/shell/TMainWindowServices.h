#pragma once
// What the lower libraries and the shell's own dialogs ask of the main window: the study
// pane's print preview, the cross-reference organiser, the program's web site, the keys
// of windows that panels float in, and what the study tools need of it. The main window
// is found through the run's context when asked, so each service answers "none" before it
// exists and after it is gone.
#include "IMainWindowKeys.h"
#include "IProgramWebSite.h"
#include "IStudyPanePrinter.h"
#include "IToolsHost.h"
#include "IXrefOrganizer.h"

class TMainWindowServices final : public IStudyPanePrinter,
                                  public IXrefOrganizer,
                                  public IProgramWebSite,
                                  public IMainWindowKeys,
                                  public IToolsHost {
public:
    void PrintBookView(TfmBookView& pane) override;
    bool CanOrganize() const override;
    void OrganizeXrefs() override;
    QString ProgramWebSite() const override;
    bool FloatingWindowKeyDown(QWidget* floatingWindow, QKeyEvent* e) override;
    QWidget* ToolsOwner() const override;
    QString ActiveBibleSection() const override;
    TVolume* ActiveBible() const override;
    bool AddVersesToList(const std::vector<uint32_t>& verses, const TVolumes& volumes) override;
    bool JumpToVerse(int verseIndex, TVolume* volume) override;
    bool CanOpenClipboardPreferences() const override;
    bool OpenClipboardPreferences() override;
};
