#pragma once
// Compressed blobs as module files store them, made quickly: a stream that inflates to a
// large size (for the decompress cap) would take half a minute at compress()'s level 9.
#include <zlib.h>
#include <QByteArray>
#include "zvSqlFunctions.h"

namespace ZvTest {

// A zlib stream of `size` copies of `fill` followed by the compressed-blob marker.
inline QByteArray CompressedFill(qsizetype size, char fill = ' ')
{
    z_stream zs{};
    deflateInit(&zs, 1);
    const QByteArray chunk(1 << 20, fill);
    QByteArray out;
    char buf[1 << 16];
    qsizetype left = size;
    int flush = Z_NO_FLUSH;
    do {
        if (zs.avail_in == 0 && flush == Z_NO_FLUSH) {
            const qsizetype n = qMin<qsizetype>(left, chunk.size());
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
            zs.avail_in = uInt(n);
            left -= n;
            if (left == 0)
                flush = Z_FINISH;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        deflate(&zs, flush);
        out.append(buf, qsizetype(sizeof buf - zs.avail_out));
    } while (!(flush == Z_FINISH && zs.avail_out != 0));
    deflateEnd(&zs);
    return out + SqlFunctions::CompressedMarker();
}

} // namespace ZvTest
