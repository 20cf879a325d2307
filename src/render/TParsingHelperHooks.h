#pragma once
// What the markup converter needs from code above it or not built into it: the search's
// morphology matcher (for marking search hits), the source-language word of a Strong's
// dictionary entry, and the in-memory dictionary that holds footnotes shown as popups.
// The search library and the module library install them at start-up.
#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>

class TModule;

// The in-memory dictionary footnotes are stored in for footnote placement 0: each note
// becomes a topic that a link opens in a popup.
class TFootnoteDictionary {
public:
    virtual ~TFootnoteDictionary() = default;
    // The module id the links name.
    virtual QString ModuleId() const = 0;
    virtual void Clear() = 0;
    // Adds a topic and answers its id (0 when it could not be stored).
    virtual int AddTopic(const QString& subject, const QByteArray& content) = 0;
};

namespace RenderHooks {
// True when the morphology pattern matches one of the "<WT...>" tags of the text. Unset:
// no morphology hit is marked.
extern std::function<bool(const QString& text, const QString& pattern, bool foldLemma, bool caseSensitive)>
    MorphTagMatches;
// The source-language word a Strong's dictionary gives for a number such as "G25". Unset:
// the dictionary is not consulted and the number (or the replacement text) is shown.
extern std::function<QString(TModule* dictionary, const QString& key)> GetOriginalWord;
// Makes the footnote dictionary. Unset: footnote placement 0 raises EZvError.
extern std::function<std::unique_ptr<TFootnoteDictionary>()> CreateFootnoteDictionary;
}
