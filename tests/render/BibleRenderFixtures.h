#pragma once
// Shared by the Bible renderer's tests: the bundled Bibles opened once per program, a
// settings section for a pane, and small readers of rendered documents.
#include <map>
#include <memory>
#include <QString>
#include "RvBibleUtil.h"
#include "../modules/BibleFixtures.h"
#include "CoreFakes.h"
#include "RvPlainText.h"
#include "TParsingHelper.h"
#include "TVolume.h"
#include "TdataMod.h"
#include "TestEnv.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace BibleRender {

inline TVolume* Sample(const QString& fileName)
{
    static std::map<QString, std::unique_ptr<TVolume>> volumes;
    auto& v = volumes[fileName];
    if (!v)
        v = std::make_unique<TVolume>(std::make_unique<TBibleModule>(ZvTest::SamplesDir() + "/" + fileName),
                                      QStringList{});
    return v.get();
}

inline int Vi(int b, int c, int v) { return BcvToVerseIndex(MakeBcv(b, c, v)); }

// A Bible made for the test: every verse "v<index>" unless the function says otherwise;
// the name is the file name without extension (".ot" or ".nt" by scope).
inline std::unique_ptr<TVolume> MakeBible(const QString& name, TTestamentScope scope,
                                          std::function<QByteArray(int)> verse, const QByteArray& info = {})
{
    Fixture::TBibleText t;
    t.Scope = scope;
    t.Verse = std::move(verse);
    t.Info = info;
    const QString path = Fixture::WriteBible(ZvTest::MakeTempDir(name), name + (scope == tsOldTestament ? ".ot" : ".nt"), t);
    return std::make_unique<TVolume>(std::make_unique<TBibleModule>(path), QStringList{});
}

inline void LoadEnglishNames()
{
    static bool done = false;
    if (!done) {
        // The built-in English language: book names, chapter links, footer texts.
        ZvTest::TUserLangId english(1033);
        CreateLanguageManager();
        FinishLanguageSetup();
        done = true;
    }
}

// A pane's settings in memory, its options loaded into a state for a volume.
struct Pane {
    TTntMemIniFileEx Ini;
    QByteArray Section = "tlbx.bible";
    TParsingHelper State;
    RvDocument Doc{dataMod().CopyBibleStyle()};

    void Set(const char* key, const QString& value) { Ini.WriteString(QString::fromLatin1(Section), key, value); }
    void Load(TVolume* volume) { RvBibleUtil::LoadViewOptions(State, volume, Section, &Ini); }
    void RenderChapter(TVolume* volume, int verseIndex, const TReadingPlanSessions& sessions = {})
    {
        Load(volume);
        RvBibleUtil::RenderChapter(Doc, volume, sessions, State, VerseIndexToVsRefArray(verseIndex));
    }
    void RenderVolumes(const TVolumes& volumes, int verseIndex)
    {
        Load(volumes.front());
        RvBibleUtil::RenderVolumes(Doc, volumes, {}, State, VerseIndexToVsRefArray(verseIndex));
    }
    QString Text() const { return RvPlainText::FromDocument(Doc); }
};

// Items of a part with a checkpoint whose tag starts with the prefix.
inline std::vector<int> CheckpointItems(const RvPart& part, const QByteArray& prefix)
{
    std::vector<int> found;
    for (int i = 0; i < part.ItemCount(); ++i)
        if (part.Item(i).checkpoint && part.Item(i).checkpoint->tag.startsWith(prefix))
            found.push_back(i);
    return found;
}

// The index of the first item named so (tables, pictures), -1 when none.
inline int ItemNamed(const RvPart& part, const QString& name)
{
    for (int i = 0; i < part.ItemCount(); ++i)
        if (!part.Item(i).IsText() && part.Item(i).text == name)
            return i;
    return -1;
}

} // namespace BibleRender
