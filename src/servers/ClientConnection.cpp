#include "ClientConnection.h"

#include "UTFFrame.h"

#include <QByteArray>

ClientConnection::ReadResult ClientConnection::readOneFrame(QString &text, QString &error)
{
    unsigned char header[2];
    if (!readBytes(reinterpret_cast<char *>(header), 2, error))
        return ReadResult::Failed;
    const qsizetype length = (qsizetype(header[0]) << 8) | header[1];
    QByteArray payload(length, Qt::Uninitialized);
    if (!readBytes(payload.data(), length, error))
        return ReadResult::Failed;
    if (!UTFFrame::decode(payload.constData(), length, text, &error))
        return ReadResult::Malformed;
    return ReadResult::Frame;
}
