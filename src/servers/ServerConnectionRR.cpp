#include "ServerConnectionRR.h"

#include "ConnectionManagerRR.h"
#include "Data2OS.h"
#include "RelaySocket.h"

#include <exception>
#include <string>

ServerConnectionRR::ServerConnectionRR(ConnectionManagerRR &cmRR, std::shared_ptr<RelaySocket> socket)
    : cmRR(cmRR), socket(std::move(socket)), sendHttpHeader(cmRR.sendHttpHeader())
{
    peer = this->socket->peerAddress() + QLatin1Char(':') +
           QString::fromLatin1(std::to_string(this->socket->peerPort()));
}

ServerConnectionRR::~ServerConnectionRR()
{
    shutDown();
    join();
}

QString ServerConnectionRR::clientName() const
{
    return QStringLiteral("rostrum display ") + peer;
}

void ServerConnectionRR::logMess(const QString &text) const
{
    cmRR.logMess(text);
}

void ServerConnectionRR::start()
{
    auto out = std::make_shared<Data2OS>(socket, weak_from_this(), cmRR.settings().maxQueuedBytes);
    out->setCloseTimeout(cmRR.settings().writeTimeoutMs);
    out->startIt();
    {
        std::lock_guard lock(writeMutex);
        os = out;
    }
    thread = std::thread([this] {
        try {
            run();
        } catch (const std::exception &e) {
            logMess(QStringLiteral("ServerConnectionRR terminated: ") + QString::fromUtf8(e.what()));
        }
        closeAll();
        finished.store(true);
    });
}

void ServerConnectionRR::join()
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

void ServerConnectionRR::shutDown()
{
    stopping.store(true);
    cmRR.removeSC(this);
    socket->shutdown(); // wakes the reader and the writer; nothing here waits
}

QString ServerConnectionRR::writeLineToClient(const QString &text)
{
    std::lock_guard lock(writeMutex);
    if (!os)
        return QStringLiteral("Error writing line to client: Output Stream is null");
    QByteArray bytes;
    if (sendHttpHeader && !headerBeenSent) {
        headerBeenSent = true;
        bytes += httpHeader;
    }
    bytes += text.toUtf8();
    bytes += eol;
    if (!os->writeFrame(bytes)) {
        const QString why = os->pendingException();
        return QStringLiteral("Error writing line to client: ") +
               (why.isEmpty() ? QStringLiteral("Output Stream is closed") : why);
    }
    os->flush();
    return QString();
}

bool ServerConnectionRR::readLineFromClient(QString &line, QString &error)
{
    const qsizetype cap = cmRR.settings().maxLineBytes;
    QByteArray bytes;
    for (;;) {
        char c;
        if (!socket->readBytes(&c, 1, error))
            return false;
        if (c == '\n')
            break;
        if (c == '\r')
            continue;
        if (bytes.size() >= cap) {
            error = QStringLiteral("line longer than ") + QString::fromLatin1(std::to_string(cap)) +
                    QStringLiteral(" bytes");
            return false;
        }
        bytes.append(c);
    }
    line = QString::fromLatin1(bytes);
    return true;
}

void ServerConnectionRR::run()
{
    logMess(QStringLiteral("ServerConnectionRR Thread started..."));
    cmRR.addSC(shared_from_this());
    logMess(QStringLiteral("ServerConnectionRR: waiting for input from client."));
    for (;;) {
        QString line, error;
        if (!readLineFromClient(line, error)) {
            if (!stopping.load())
                logMess(QStringLiteral("Error reading line from client: ") + error);
            shutDown();
            return;
        }
        if (line.isEmpty())
            continue;
        QString shown = line;
        for (QChar &c : shown)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('?');
        logMess(QStringLiteral("ServerConnectionRR, line from ") + clientName() + QStringLiteral(": ") +
                shown);
        if (line.at(0) == QLatin1Char('F')) {
            writeLineToClient(cmRR.getAucData(QStringLiteral("currLot")));
        } else if (line.at(0) == QLatin1Char('m')) {
            stopping.store(true);
            cmRR.removeSC(this);
            closeAll();
            logMess(QStringLiteral("ServerConnectionRR Thread stopped."));
            return;
        }
    }
}

void ServerConnectionRR::closeAll()
{
    std::shared_ptr<Data2OS> out;
    {
        std::lock_guard lock(writeMutex);
        out = os;
    }
    if (out) {
        out->close(); // what is queued goes out first, within the write time
        out->join();
    }
    socket->shutdown();
}
