#include "Data1OS.h"

#include "HTTPTSocket.h"
#include "Loggable.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <string>

Data1OS::Data1OS(std::shared_ptr<HTTPTSocket> socket, std::weak_ptr<const Loggable> log)
    : socket(std::move(socket)), logTo(std::move(log))
{}

void Data1OS::log(const QString &text) const
{
    if (const auto l = logTo.lock())
        l->logMess(text);
    else
        Utils::printLine(text);
}

void Data1OS::close()
{
    socket->getOutputStream().close();
}

bool Data1OS::writeUTF(const QString &text)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, text)) {
        const auto l = logTo.lock();
        log(QStringLiteral("Data1OS.writeUTF, client ") + (l ? l->clientName() : QStringLiteral("unknown")) +
            QStringLiteral(": a message of ") +
            QString::fromLatin1(std::to_string(UTFFrame::encodedLength(text))) +
            QStringLiteral(" bytes does not fit in one frame, not sent"));
        return false;
    }
    return write(frame, false, "Data1OS.writeUTF");
}

bool Data1OS::writeFrame(const QByteArray &frame)
{
    return write(frame, false, "Data1OS.write(byte[])");
}

bool Data1OS::writeBlock(const QByteArray &frames)
{
    return write(frames, true, "Data1OS.write(byte[])");
}

bool Data1OS::write(const QByteArray &bytes, bool block, const char *operation)
{
    HTTPTOutputStream &os = socket->getOutputStream();
    const auto r = block ? os.writeBlock(bytes) : os.write(bytes);
    if (r == HTTPTOutputStream::WriteResult::Queued)
        return true;
    if (r == HTTPTOutputStream::WriteResult::Full) {
        const auto l = logTo.lock();
        log(QString::fromLatin1(operation) + QStringLiteral(", client ") +
            (l ? l->clientName() : QStringLiteral("unknown")) +
            QStringLiteral(": the client does not read, too many bytes wait to be read; dropped"));
        socket->drop(); // the session's reader wakes and ends the session
    }
    return false;
}

void Data1OS::endAfterPending()
{
    socket->shutdown();
}
