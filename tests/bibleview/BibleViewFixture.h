#pragma once
// The bundled Bibles (KJV, RV 1909, WEB) and the Strong's dictionary opened once per
// test program through the volume and module managers, which every test that uses them
// finds in its context (links resolve through them as in the program), and a Bible pane
// built as the main window builds one.
#include <memory>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include "CoreFakes.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "TModuleManager.h"
#include "TParsingHelper.h"
#include "TVolumeManager.h"
#include "TestEnv.h"
#include "TfmBibleView.h"
#include "Ttips2.h"
#include "zvAppContext.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

// Failure messages may carry texts.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace BibleViewTest {

inline int Vi(int b, int c, int v) { return BcvToVerseIndex(MakeBcv(b, c, v)); }

class TSamples {
public:
    // The samples, with their managers provided in the calling test's context (every
    // test runs in a context of its own, and the samples are opened once per program).
    static TSamples& Get()
    {
        static TSamples samples;
        samples.ProvideManagers();
        return samples;
    }
    TVolume* Kjv() const { return Volumes->FindByFileName("kjv"); }
    TVolume* Rv() const { return Volumes->FindByFileName("rv1909"); }
    TVolume* Web() const { return Volumes->FindByFileName("web"); }

    std::unique_ptr<TVolumeManager> Volumes;
    std::unique_ptr<TModuleManager> Modules;

private:
    TSamples()
    {
        if (!GetConfig())
            OpenConfig();
        ZvTest::TUserLangId english(1033);
        CreateLanguageManager();
        FinishLanguageSetup();
        const QString program = ZvTest::MakeTempDir("program") + "/";
        const QString bibles = ZvTest::MakeTempDir("bibles") + "/";
        for (const char* name : {"kjv.ont", "rv1909.ont", "web.ont"})
            QFile::copy(ZvTest::SamplesDir() + "/" + name, bibles + name);
        QFile::copy(ZvTest::SamplesDir() + "/strongs.dct.zvm", program + "strongs.dct.zvm");
        QFile::copy(ZvTest::SamplesDir() + "/naves.dct.zvm", program + "naves.dct.zvm");
        SetProgramFolder(program);
        GetConfig()->WriteString("general", "volume.root.paths", bibles);
        GetConfig()->WriteString("general", "vol.default", "kjv");
        // An earlier test of the program may have listed the module files of another
        // program folder: list the samples' own.
        TFileManager::Finalize();
        TFileManager::Initialize();
        Volumes = std::make_unique<TVolumeManager>();
        Modules = std::make_unique<TModuleManager>();
    }
    void ProvideManagers()
    {
        TAppContext& context = ZvTest::NeedContext();
        if (context.FindOwn<TModuleManager>() != Modules.get())
            context.Provide<TModuleManager>(Modules.get());
        if (context.FindOwn<TVolumeManager>() != Volumes.get())
            context.Provide<TVolumeManager>(Volumes.get());
    }
};

// A pane as the main window makes one: tabs for the visible Bibles, then its section.
inline std::unique_ptr<TfmBibleView> MakePane(const QByteArray& section = "tlbx.bible1")
{
    TSamples& s = TSamples::Get();
    auto pane = std::make_unique<TfmBibleView>();
    pane->resize(800, 600);
    pane->BuildTabs(s.Volumes->VisibleVolumes, s.Volumes->DefaultVolume);
    pane->LoadState(*GetConfig(), section);
    return pane;
}

// The run's popup tips window, provided in the test's context as the start routine
// provides it, for as long as it lives.
class TProvidedTips : public Ttips2 {
public:
    TProvidedTips() : m_provided(this) {}

private:
    TProvided<Ttips2> m_provided;
};

// The pane's text without the Strong's numbers the sample Bibles show.
inline QString Text(TfmBibleView& pane)
{
    static const QRegularExpression strongs(QStringLiteral(" [HG]\\d+"));
    return RvPlainText::FromDocument(pane.reader->Document()).remove(strongs);
}

} // namespace BibleViewTest
