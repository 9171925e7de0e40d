#include "FrameInput.h"

#include "UTFFrame.h"

#include <QByteArray>

bool FrameInput::readFrame(QString &text, QString &error)
{
    QString decoded;
    if (!readFrameInto(decoded, error))
        return false;
    text.swap(decoded);
    return true;
}

bool FrameInput::readFrameInto(QString &text, QString &error)
{
    unsigned char header[2];
    if (!readBytes(reinterpret_cast<char *>(header), 2, error))
        return false;
    const qsizetype length = (qsizetype(header[0]) << 8) | header[1];

    // Most messages are short: keep them off the heap.
    char small[512];
    QByteArray large;
    char *payload = small;
    if (length > qsizetype(sizeof small)) {
        large.resize(length);
        payload = large.data();
    }
    if (!readBytes(payload, length, error))
        return false;
    return UTFFrame::decodeInto(payload, length, text, &error);
}
