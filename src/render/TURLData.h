#pragma once
// Reading internal link targets (the grammar is described in zvLinks.h).
//
// A target is parsed per click, hover or check into a TURLData, handed out as a shared
// IURLData. It says whether the link points to a Bible passage or to a module topic,
// which volume, module, topic and verse ranges it names, and how to show it (popup mode,
// anchors, command, inline text). Volumes and modules are found through the volume and
// module managers of the run (none without them); the parsed link refers to them but does
// not own them, so they must outlive it. Popup mode 2 reads whether Ctrl is held
// (ISystemInput) at parse time.
//
// Parsing never raises: a target that does not match the grammar, an unknown module or
// an unreadable range or popup value leaves the field concerned at its initial value and
// the link not valid.
#include <cstdint>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QString>
#include "zvConst.h"

class TVolume;
class TModule;

class IURLData {
public:
    virtual ~IURLData() = default;
    virtual bool IsModuleLink() const = 0;
    virtual bool IsSelfLink() const = 0;
    virtual TModule* GetModule() const = 0;
    virtual QString GetSubject() const = 0;
    virtual int GetTopicId() const = 0;
    virtual bool HasTxt() const = 0;
    virtual bool IsValid() const = 0;
    virtual TVolume* GetVolume() const = 0;
    virtual TBCVR GetRange() const = 0;
    virtual TBCVRs GetRanges() const = 0;
    virtual bool GetInPopup() const = 0;
    virtual uint8_t GetPopupMode() const = 0;
    virtual QByteArray GetCmd() const = 0;
    // The inline text ready for RTF: characters above 127 as "\uN?".
    virtual QByteArray GetTxt() const = 0;
    virtual QString GetAnchor() const = 0;
    virtual QString GetAnchorEnd() const = 0;
    virtual QByteArray GetNextLinks() const = 0;
    virtual int GetReadingPlanSessionId() const = 0;
};

using IURLDataPtr = std::shared_ptr<IURLData>;
using IURLsData = std::vector<IURLDataPtr>;

class TURLData final : public IURLData {
public:
    // Parses the first link of the target. validWhenMissing is the answer for a module
    // link whose module cannot be found; section chooses the Strong's and morphology
    // dictionaries; currentModule is the module the link stands in ("[self]", "[cmd]").
    TURLData(const QByteArray& link, bool validWhenMissing = false, const QString& section = {},
             TModule* currentModule = nullptr);

    // Whether the text holds "zv://" anywhere.
    static bool IsInternalLink(const QByteArray& text);
    static bool IsInternalLink(const QString& text);

    bool IsModuleLink() const override { return ModuleLink; }
    bool IsSelfLink() const override { return IsSelf; }
    TModule* GetModule() const override { return Module; }
    QString GetSubject() const override { return Subject; }
    int GetTopicId() const override { return TopicId; }
    bool HasTxt() const override { return !Txt.isEmpty(); }
    bool IsValid() const override { return Valid; }
    TVolume* GetVolume() const override { return Volume; }
    TBCVR GetRange() const override { return Range; }
    TBCVRs GetRanges() const override { return Ranges; }
    bool GetInPopup() const override { return InPopup; }
    uint8_t GetPopupMode() const override { return PopupMode; }
    QByteArray GetCmd() const override { return Cmd; }
    QByteArray GetTxt() const override;
    QString GetAnchor() const override;
    QString GetAnchorEnd() const override;
    QByteArray GetNextLinks() const override { return NextLinks; }
    int GetReadingPlanSessionId() const override { return ReadingPlanSessionId; }

    TBCVR Range;            // first range (Bible link, "vid", or a commentary subject)
    TBCVRs Ranges;          // all ranges of a Bible link
    TVolume* Volume = nullptr;
    TModule* Module = nullptr;
    bool Valid = false;
    QString Subject;
    int32_t TopicId = 0;
    QByteArray Cmd;
    QByteArray Txt;         // URL-decoded UTF-8
    bool ModuleLink = false;  // module and topic links; false for Bible and command links
    bool InPopup = true;
    uint8_t PopupMode = 1;  // 0 never in a popup, 1 always, 2 while Ctrl is held
    QByteArray Anchor;      // UTF-8
    QByteArray AnchorEnd;   // UTF-8
    bool IsSelf = false;
    QByteArray NextLinks;   // the further "zv://" parts, joined by "|"
    int32_t ReadingPlanSessionId = 0;

private:
    void Parse(const QByteArray& target, bool validWhenMissing, const QString& section,
               TModule* currentModule);
    void SetAnchors(const QByteArray& anchor);
    void SetPopupMode(int mode);
    void ParseBibleLink(const QString& name, const QByteArray& query);
    void ParseModuleLink(const QByteArray& kind, const QString& name, const QByteArray& query,
                         bool validWhenMissing, const QString& section, TModule* currentModule);
    void ReadModuleQuery(const QByteArray& query);
    void ResolveTopic();
};

// The first link of the target.
IURLDataPtr ParseURL(const QByteArray& link, TModule* currentModule = nullptr,
                     const QString& section = {}, bool validWhenMissing = false);
// Appends every "zv://" part of the target, in order, to list.
void ParseURLList(const QByteArray& link, TModule* currentModule, const QString& section,
                  IURLsData& list, bool validWhenMissing = false);
