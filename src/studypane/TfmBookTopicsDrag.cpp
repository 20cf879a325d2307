/*
 * Packs dragged topic ids into a byte payload and, on a drop, turns that payload back into a
 * source tree, module and ids. Begin records the source tree under a new serial, which has to be
 * in the payload before Encode writes it. Resolve decodes the bytes and accepts them only if
 * token, serial, module file and ids all match the recorded drag; once End has cleared that
 * record, it refuses every payload.
 */
#include "TfmBookTopicsDrag.h"
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QRandomGenerator>
#include "TfmBookTopics.h"

namespace TopicsDrag {

namespace {

constexpr quint32 Magic = 0x5A54504B;  // "ZTPK"
constexpr quint32 Version = 1;

} // namespace

QString MimeType()
{
    return QStringLiteral("application/x-zelvora-topics");
}

QByteArray ProcessToken()
{
    // The initializer runs once, so later calls return the same bytes. Padding each number to
    // eight hex digits gives a fixed 32 digits after the process id and colon.
    static const QByteArray token = [] {
        QByteArray t = QByteArray::number(QCoreApplication::applicationPid()) + ':';
        QRandomGenerator* random = QRandomGenerator::system();
        for (int i = 0; i < 4; ++i)
            t += QByteArray::number(random->generate(), 16).rightJustified(8, '0');
        return t;
    }();
    return token;
}

QByteArray Encode(const TPayload& payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Decode must set this same stream version, or the string and byte array fields could be read
    // in another layout.
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << Version << payload.Token << payload.Serial << payload.ModuleRef
        << quint32(payload.TopicIds.size());
    for (const int32_t id : payload.TopicIds)
        out << qint32(id);
    return bytes;
}

bool Decode(const QByteArray& bytes, TPayload& payload)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0, count = 0;
    TPayload read;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version)
        return false;
    in >> read.Token >> read.Serial >> read.ModuleRef >> count;
    // A count the remaining bytes cannot hold is a damaged payload, not a reason to allocate.
    if (in.status() != QDataStream::Ok || qint64(count) * 4 != in.device()->bytesAvailable())
        return false;
    // Exactly four bytes per id remain here: 3 ids need 12, so 11 or 13 were refused.
    read.TopicIds.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        in >> id;
        read.TopicIds.push_back(id);
    }
    if (in.status() != QDataStream::Ok)
        return false;
    payload = std::move(read);
    return true;
}

TDragState& Current()
{
    static TDragState state;
    return state;
}

quint64 Begin(TfmBookTopics* source)
{
    static quint64 serial = 0;
    // Incrementing first makes the first serial 1, leaving 0 to mean no drag.
    Current() = {source, ++serial};
    return serial;
}

void End()
{
    Current() = {};
}

bool Resolve(const QMimeData* data, TSource& source)
{
    if (!data || !data->hasFormat(MimeType()))
        return false;
    TPayload payload;
    if (!Decode(data->data(MimeType()), payload) || payload.Token != ProcessToken())
        return false;
    const TDragState& state = Current();
    // The QPointer turns null if the source tree is destroyed during the drag.
    if (!state.Source || state.Serial == 0 || payload.Serial != state.Serial || payload.TopicIds.empty())
        return false;
    const TModulePtr& module = state.Source->Module();
    if (!module || module->FileName != payload.ModuleRef)
        return false;
    for (const int32_t id : payload.TopicIds)
        if (id == 0 || !module->Topics.FindByKey(id))
            return false;
    // The output is written only after every check, so a refusal leaves it untouched.
    source = {state.Source.data(), module, std::move(payload.TopicIds)};
    return true;
}

} // namespace TopicsDrag
