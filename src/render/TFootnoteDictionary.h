#pragma once
// The dictionary the footnotes of a converted text are stored in when they are shown as
// popups (footnote placement 0): each note becomes a topic that a link opens. The
// converter makes the in-memory one on first need; a caller that wants the notes
// elsewhere sets TParsingHelper::FootnoteDictionary before converting.
#include <memory>
#include <QByteArray>
#include <QString>

class TFootnoteDictionary {
public:
    virtual ~TFootnoteDictionary() = default;
    // The module id the links name.
    virtual QString ModuleId() const = 0;
    virtual void Clear() = 0;
    // Adds a topic and answers its id (0 when it could not be stored).
    virtual int AddTopic(const QString& subject, const QByteArray& content) = 0;
};

// Footnotes kept in an in-memory dictionary, which links reach by its id through the
// module manager of the run while it lives.
std::unique_ptr<TFootnoteDictionary> MakeMemoryFootnotes();
