#pragma once
// Text typed into a topic and not saved yet is copied from time to time into a recovery
// file in the cache folder, so a program that dies (killed, crashed, the machine turned
// off) loses at most the last stretch of typing. The file goes when the topic is saved or
// its text is let go; a file found at the next start is offered back to the user, who puts
// it into its topic and saves it as any typed text. Nothing here writes into a module.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

class TModule;

namespace TopicRecovery {

// What one recovery file holds.
struct TEntry {
    QString File;        // the recovery file itself
    QString ModuleId;    // the module as the module list knows it
    QString ModulePath;  // and its file, should the id have changed
    int32_t TopicId = 0;
    QString Subject;     // the topic as the user names it
    QByteArray Content;  // the reader's document in the editor's own format
    QDateTime Written;
};

// The folder of the recovery files: "recovery/" in the cache folder.
QString Folder();
// The recovery file of a topic of a module.
QString FileFor(const TModule& module, int32_t topicId);
// Writes (or replaces) the topic's recovery file in one step: a reader of the folder sees
// the old file or the new one, never half of one. False when it could not be written.
bool Write(const TModule& module, int32_t topicId, const QString& subject, const QByteArray& content);
// The topic's text was saved or let go: its recovery file goes.
void Remove(const TModule& module, int32_t topicId);
// Every readable recovery file of the folder, oldest first. Files that cannot be read
// are left where they are.
std::vector<TEntry> Pending();
// Reads one recovery file; false when it is not one.
bool Read(const QString& file, TEntry& entry);

} // namespace TopicRecovery
