#pragma once
// What a drag of topics carries from one topics tree to another: a MIME payload that names
// the process it was made in, the drag it belongs to, the module the topics come from and
// their ids. Only a topics tree of this process may answer it: the process token is a
// random value drawn once per run, so data dropped from another program (or another copy
// of this one) never matches, and every id is checked against the source module before
// anything is written. One drag of topics is in progress at a time; its source tree is
// kept here, since a drop event only names its source while Qt's own drag loop runs.
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include "TModule.h"

class QMimeData;
class TfmBookTopics;

namespace TopicsDrag {

// The MIME type of the payload.
QString MimeType();
// This run's token: the process id and a random value drawn at the first ask.
QByteArray ProcessToken();

struct TPayload {
    QByteArray Token;
    quint64 Serial = 0;     // which drag of this run
    QString ModuleRef;      // the source module's file
    std::vector<int32_t> TopicIds;  // the selected rows, in tree order
};

QByteArray Encode(const TPayload& payload);
// False for bytes that are not a whole payload (short, damaged, an unknown version).
bool Decode(const QByteArray& bytes, TPayload& payload);

// The drag in progress: its source tree and serial (none when no drag runs).
struct TDragState {
    QPointer<TfmBookTopics> Source;
    quint64 Serial = 0;
};
TDragState& Current();
// Starts a new drag from the tree; the serial to put into its payload comes back.
quint64 Begin(TfmBookTopics* source);
void End();

// A payload resolved against the drag in progress.
struct TSource {
    TfmBookTopics* Frame = nullptr;
    TModulePtr Module;
    std::vector<int32_t> TopicIds;
};
// True when the data is a payload of this process for the drag in progress, its module is
// the one the source tree shows and every id is a topic of that module as loaded.
bool Resolve(const QMimeData* data, TSource& source);

} // namespace TopicsDrag
