#pragma once
// The bundled Bibles (KJV, RV 1909, WEB) and the Strong's dictionary opened once per
// test program through the volume and module managers, link look-ups installed as the
// main window installs them, and a Bible pane built as the main window builds one.
#include <memory>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include "RvPlainText.h"
#include "RvReader.h"
#include "TModuleManager.h"
#include "TParsingHelper.h"
#include "TURLDataHooks.h"
#include "TVolumeManager.h"
#include "TestEnv.h"
#include "TfmBibleView.h"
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
    static TSamples& Get()
    {
        static TSamples samples;
        // The samples outlive a test's context: every test that asks provides them again.
        ZvTest::Provide<TModuleManager>(samples.Modules.get());
        ZvTest::Provide<TVolumeManager>(samples.Volumes.get());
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
        UserDefaultLangId = [] { return 1033; };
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
        InstallLinkLookups();
    }
    void InstallLinkLookups()
    {
        URLHooks::FindVolumeByFileName = [this](const QString& n) { return Volumes->FindByFileName(n); };
        URLHooks::FindVolumeById = [this](const QString& id) { return Volumes->FindById(id); };
        URLHooks::FindModuleById = [this](const QString& id, int kind) {
            return Modules->FindById(id, TModuleKind(kind), true).get();
        };
        URLHooks::GetStrongsDictionary = [this](const QString& s) { return Modules->GetStrongsDictionary(s).get(); };
        URLHooks::IsDictionaryLike = [](TModule* m) { return m && m->GetKind() != mkCommentary; };
        URLHooks::FindTopicByWord = [](TModule* m, const QString& w) {
            bool fuzzy = false;
            return int(m->FindTopicByWord(w, fuzzy));
        };
        URLHooks::GetTopicSubject = [](TModule* m, int id) { return m->GetTopicSubject(id); };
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

// The pane's text without the Strong's numbers the sample Bibles show.
inline QString Text(TfmBibleView& pane)
{
    static const QRegularExpression strongs(QStringLiteral(" [HG]\\d+"));
    return RvPlainText::FromDocument(pane.reader->Document()).remove(strongs);
}

} // namespace BibleViewTest
