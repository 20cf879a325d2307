#pragma once
// One open study module file: its database handle and config list, its identity and
// settings, the loaded topics with their tree, nested transactions, topic content, search
// data and the topic word index, verse-synchronised references, properties and fonts.
// It is the base of every module kind; the kinds override the virtual operations.
//
// Threads: modules live on the GUI thread, but the module-marking worker calls
// FindTopicByWord and CommentExists while the GUI thread goes on. Those two use only the
// database handle (opened in serialized mode) and fields fixed at construction. Modules are
// held by shared pointer (TModulePtr), so a module the worker still holds is not freed.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <sqlite3.h>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "TModuleConfig.h"
#include "TTopic.h"
#include "zvClasses.h"
#include "zvColor.h"
#include "zvConst.h"
#include "zvErrors.h"

enum TModuleKind : uint8_t {
    mkBook = 0,
    mkDictionary = 1,
    mkCommentary = 2,
    mkMedia = 3,
    mkReadingPlan = 4,
    mkVirtualBook = 5,
    mkAny = 6  // a filter value of look-ups only, never a module's kind
};

// How a module matched a looked-up word, as the study pane marks modules.
enum class TMarkedStyle { msNone, msExact, msFuzzy };

// Why the last GetTopicContent read nothing from a topic that has a content row: its data
// inflates past decompress()'s cap, or it is damaged (does not inflate, or the file
// around it is damaged). The reader shows a notice instead of an empty page.
enum class TContentFault { None, TooLarge, Damaged };

// A meta topic's link (Kind 1) to another topic of the same module.
struct TMetaRec {
    uint8_t Kind = 0;  // 0 none, 1 link
    int32_t TopicId = 0;
    QByteArray Anchor;
    bool Valid = false;  // a link with a numeric id
};

// One row of a verse-synchronised module's rel_refs.
struct TRelRefRec {
    int32_t Id = 0;
    int32_t TopicId = 0;
    QString TopicPos;
    TBCVR Range;
};
using TRelRefRecs = std::vector<TRelRefRec>;

// A broken promise inside the module library (a caller skipped a required test).
class EModuleAssertion : public EZvError {
public:
    EModuleAssertion() : EZvError(QStringLiteral("Assertion failure (uBookModel)")) {}
};

class TModule {
public:
    // Takes over the open database and the config list; reads the module's identity and
    // settings, then installs its embedded fonts.
    TModule(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName);
    // Only the base state (no identity read, no fonts): in-memory dictionaries.
    struct TBaseOnly {};
    TModule(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, TBaseOnly);
    virtual ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    // ---- virtual operations ----------------------------------------------------------
    virtual void SetTopicTreeMode(int mode);
    virtual TModuleKind GetKind() const = 0;
    virtual void SetUserModule(bool flag);
    virtual bool NeedsTopicsWordIndex();
    virtual bool IsSearchable() const { return true; }
    virtual bool IsUserModule() const { return IsUser; }
    virtual void BuildTopicsWordIndex();
    virtual void LoadTopics(int mode);
    virtual int32_t GetNextTopicId(int32_t id, bool intoChildren);
    virtual int32_t GetPreviousTopicId(int32_t id, bool toPrevious);
    // Appends (subject, topic id as data) per match; headers and "..." carry data 0.
    virtual void FindTopicsBySubject(const QString& text, TTntStringListWin9x& result);
    virtual bool DeleteTopic(int32_t id);
    virtual bool BuildSearchIndex(bool buildAllowed, bool force);
    virtual QString GetTopicSubject(int32_t id);
    virtual QByteArray GetTopicContentType(int32_t id, bool followMeta);
    virtual bool GetTopicContent(int32_t id, QByteArray& content, bool followMeta);
    TContentFault LastContentFault() const { return m_contentFault; }
    virtual int32_t FindTopicByWord(const QString& word, bool& fuzzy);
    virtual bool TopicExists(int32_t id);
    virtual QByteArray GetTopicAnchor(int32_t id);
    virtual int32_t CommentExists(const TBCVR& range, TBCVR& found);
    virtual TBCVR GetTopicVerseRange(int32_t id);
    virtual QByteArray GetRelRefPosition(int32_t id, const TBCVR& range);
    virtual TRelRefRecs GetRelRefs(int32_t id, const QByteArray& prefix);
    virtual bool SaveTopicsToFolder(const QString& folder, bool flag) { return false; }

    // ---- topic list and tree ---------------------------------------------------------
    bool TopicsLoaded() const { return !Topics.IsEmpty(); }
    void UnloadTopics();
    bool HasTopicTree() const { return TreeMode != 0; }
    int32_t GetFirstTopicId();
    int GetChildTopicCount(int32_t parentId) const;
    int32_t GetChildTopicId(int32_t parentId, int index) const;
    bool TopicHasChildren(int32_t id) const;
    bool IsGroupTopic(int32_t id) const;
    static bool CompareTopicOrder(const TTopic* a, const TTopic* b) { return a->RelOrder < b->RelOrder; }
    void CreateAlphaTree2(int charCount);
    void WarnInvalidTopicId(int32_t id);
    bool DeleteTopicTree(int32_t id, bool withSubtree);
    static QString TranslateRcText(const QString& text);

    // ---- transactions and config -----------------------------------------------------
    // Module transactions nest on the access layer's per-connection depth, so a config
    // write inside a module transaction joins it.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    int TransactionDepth() const;
    void CommitIgnoringErrors();
    void RollbackIgnoringErrors();
    void WriteConfig(const QByteArray& name, const QByteArray& value);
    QString GetConfigText(const QByteArray& name) const;
    void SetConfigText(const QByteArray& name, const QString& value);
    // Writes the key and puts the same text into the config list.
    void StoreConfig(const QByteArray& name, const QByteArray& value);
    bool IsMemoryModule() const;
    sqlite3* ReopenDatabase();
    bool IsStrongsDictionary() const { return Config && Config->IsTrue("strong"); }
    bool IsMorphologyDictionary() const { return Config && Config->IsTrue("morph"); }

    // ---- search data and topic word index ---------------------------------------------
    bool IsSearchIndexInMemory() const { return Config && Config->IsTrue("searchindexmem"); }
    void DeleteSearchIndex();
    QByteArray GetSearchValueExpr() const { return CompressedSearchData ? "compress(?)" : "?"; }
    void SetCompressedSearchData(bool flag);
    void CompressSearchData();
    void DecompressSearchData();
    QString ContentToPlainText(const QByteArray& content, const QByteArray& contentType) const;
    void AddTopicWords(int32_t id, const QByteArray& text, int basePriority);
    static void SplitSearchWords(const QString& text, QStringList& list, int maximum);

    // ---- verse-synchronised references -------------------------------------------------
    int32_t FindRelRef(const TBCVR& range, int32_t topicId, TBCVR& found, int32_t& rowId) const;
    int32_t GetCommentTopicId(const TBCVR& range);

    // ---- topic content -----------------------------------------------------------------
    bool IsMetaTopic(int32_t id);
    bool IsStoredMetaTopic(int32_t id);
    static TMetaRec ParseMetaText(const QString& text);
    TMetaRec ReadMetaLink(int32_t id);
    int32_t ResolveTopicId(int32_t id);
    void SetTopicContent(int32_t id, const QByteArray& content);
    QByteArray GetContentValueExpr() const { return Compressed ? "compress(?)" : "?"; }
    void SetTopicContentType(int32_t id, const QByteArray& contentType);
    void SetContentType(const QByteArray& contentType);
    bool TopicHasContent(int32_t id);
    qint64 GetTopicDataSize(int32_t id);
    std::vector<int32_t> GetTopicIdsByContentType(const QByteArray& contentType);
    bool SaveOriginalContent(int32_t id);
    bool HasOriginalContent(int32_t id);
    // Both answer false when the module could not be written: it is then as it was.
    bool RestoreOriginalContent(int32_t id);
    bool RestoreAllOriginalContent();
    void ClearOriginalContent();
    void SetCompressed(bool flag);
    void CompressContent();
    void DecompressContent();

    // ---- properties, names and fonts ---------------------------------------------------
    void SetTitle(const QString& value);
    void SetAbbrev(const QString& value);
    void SetId(const QString& value);
    bool HasConfigId() const { return Config && !Config->Value("id").isEmpty(); }
    void SetDescription(const QString& value);
    void SetAbout(const QByteArray& value);
    void SetVersionMajor(int value);
    void SetVersionMinor(int value);
    QString GetTitleEnglish() const { return GetConfigText("title.english"); }
    void SetTitleEnglish(const QString& value);
    QString GetAuthor() const { return GetConfigText("author"); }
    void SetShowHiddenTopics(bool flag);
    bool IsRightToLeft() const { return Config && Config->IsTrue("r2l"); }
    void SetRightToLeft(bool flag);
    bool NoGreekHebrewColor() const { return Config && Config->IsTrue("no.greek.hebrew.color"); }
    bool AllowImagesAutoresize() const;
    void SetAllowImagesAutoresize(bool flag);
    int GetShowBookPopups() const;
    QByteArray GetSubjectsFont() const;
    void SetSubjectsFont(const QByteArray& value);
    int GetSubjectsFontSize() const;
    void SetSubjectsFontSize(int value);
    QString GetSubjectsFontName() const;
    bool GetPreserveFonts() const;
    void SetPreserveFonts(bool flag);
    bool GetPreserveFontsList(QStringList& list) const;
    void SetPreserveFontsList(const QStringList& list);
    bool IsFontPreserved(const QString& fontName);
    void InstallEmbeddedFonts();
    void UninstallEmbeddedFonts();
    QString BuildDisplayName(bool withAuthor) const;
    QString GetDisplayName() const { return BuildDisplayName(false); }
    QString GetDisplayNameWithAuthor() const { return BuildDisplayName(true); }
    QString GetTipText() const;
    static TColor GetKindColor(TModuleKind kind);
    TColor GetKindColor() const { return GetKindColor(GetKind()); }

    // ---- fields ----------------------------------------------------------------------
    sqlite3* Db = nullptr;
    QString FileName;
    std::unique_ptr<TModuleConfig> Config;
    QString Description;
    QByteArray About;
    QString Title;
    QByteArray Toc;
    QString Id;
    bool IsUser = false;
    QByteArray ContentType;
    QByteArray Lang;
    int32_t VersionMajor = 0;
    int32_t VersionMinor = 0;
    bool Compressed = false;
    bool CompressedSearchData = false;
    bool HasTopicHierarchy = false;
    bool HasHiddenFlags = false;
    bool ShowHiddenTopics = false;
    bool NoFallbackToChapterComments = false;
    bool NoFallbackToBookComments = false;
    int32_t SchemaVersion = 0;
    bool AutoDetectVerseRefs = false;
    TObjectListHashed Topics;
    TTopic Root;
    uint8_t TreeMode = 0;
    uint8_t ContentOrigState = 2;
    std::optional<QStringList> PreserveFontsList;
    bool InvalidIdWarned = false;
    QStringList InstalledFonts;
    bool FontsInstalled = false;
    QString Abbrev;
    bool VerseSynced = false;
    TRelRefRecs RelRefsCache;
    QByteArray RelRefsCacheKey;

protected:
    // The class family, fixed at construction (GetKind cannot be asked while constructing).
    bool IsDictionaryFamily() const;  // dictionaries and every kind derived from them
    bool IsBookFamily() const;        // books and every kind derived from them
    bool IsCommentaryFamily() const { return m_classKind == mkCommentary; }

    // Hooks of topic loading for kinds that build their tree themselves.
    void AttachChildren();
    void BreakParentCycles();
    bool TableExists(const QByteArray& name) const;
    bool TableHasColumn(const QByteArray& table, const QByteArray& column) const;

    // Saving over publisher content: inside the caller's transaction, so that the kept
    // original and the new content are written together or not at all.
    // Whether the topic has its row (topics, or bible_refs for commentaries).
    bool StoredTopicExists(int32_t id) const;
    // Keeps the topic's content row and type in content_orig unless a copy is kept; a
    // topic without a content row is kept as such (data null). Raises on failure.
    void KeepOriginalContent(int32_t id);
    // Writes the topic's search row again from its stored content (or drops it when the
    // content yields no text), when the module has search data at all.
    void RefreshTopicSearchData(int32_t id, const QByteArray& contentType);

private:
    void CreateBase();
    void ReadIdentity();
    void ReadTopicRows();
    int32_t NextSiblingId(const TTopic* topic) const;
    int32_t PreviousSiblingId(const TTopic* topic) const;
    int32_t LastDescendantId(const TTopic* topic) const;
    bool ResolveContentOrigState(bool create);
    // Writes the kept original of an existing topic back (content row, type, search
    // row) and answers the restored type; the content_orig row stays.
    QByteArray RestoreOriginalRow(int32_t id);
    // The loaded topic after a committed restore.
    void ApplyRestoredState(int32_t id, const QByteArray& contentType);
    bool FollowMetaContent(int32_t id, QByteArray& content, int depth);
    QByteArray FollowMetaType(int32_t id, int depth);
    QByteArray ReadStoredContentType(int32_t id, bool followMeta);
    bool ConvertTopicsForSearch(int rowCount);

    // A loaded topic's subject as the topic box matches it (folded), kept with the bytes it
    // was folded from, so a renamed topic is folded again.
    struct TFoldedSubject {
        QByteArray Subject;
        QString Folded;
        bool Ready = false;
    };
    const QString& FoldedSubject(int index, const TTopic* topic);

    TModuleKind m_classKind;
    std::vector<int> m_fontIds;
    std::vector<TFoldedSubject> m_foldedSubjects;
    TContentFault m_contentFault = TContentFault::None;
};

using TModulePtr = std::shared_ptr<TModule>;
using TModules = std::vector<TModulePtr>;

bool IsModuleInList(const TModule* module, const TModules& list);
TModules RemoveModuleFromList(const TModule* module, const TModules& list);

// The failure of a module look-up, in the one form every kind reports it: the method name
// in double quotes, " method for module ", the title in double quotes, " raised exception: ",
// the class name of the caught exception, ": " and its message.
EZvError LookupError(const QString& method, const QString& moduleTitle, const std::exception& e);
QString ExceptionClassName(const std::exception& e);
// The message of any exception (the program's own keep their wide text).
QString ExceptionMessage(const std::exception& e);
