#include "ReadAuctionListThread.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "ReaderMonitor.h"
#include "SvrUtils.h"

#include <algorithm>

ReadAuctionListThread::ReadAuctionListThread(AuctioneerApplet *controller, AucUtils *environment,
                                             ReaderMonitor *monitor, int waitMs)
    : controller(controller), environment(environment), monitor(monitor), waitMs(waitMs)
{}

ReadAuctionListThread::~ReadAuctionListThread()
{
    stop();
}

void ReadAuctionListThread::start()
{
    running = true;
    thread = std::thread([this] {
        run();
        running = false;
    });
}

void ReadAuctionListThread::stop()
{
    cancel = true;
    if (thread.joinable())
        thread.join();
}

QString ReadAuctionListThread::parseLines(const QString &url, const QStringList &lines,
                                          QList<AuctionListData> &out)
{
    for (const QString &line : lines) {
        const AuctionListData d = AuctionListData::parse(line);
        if (!d.isValid())
            return QStringLiteral("File ") + url +
                   QStringLiteral(" does not exist or contains invalid data.");
        out.append(d);
    }
    return QString("");
}

void ReadAuctionListThread::run()
{
    try {
        const QString url = controller->auctionListURL;
        SvrUtils::Limits limits;
        limits.connectTimeoutMs = std::min(waitMs, 10000);
        // A little past the wait: the waiting caller decides that a try ran out, then cancels it.
        limits.totalTimeoutMs = waitMs + 2000;
        limits.maxBytes = 4 * 1024 * 1024;
        limits.cancel = &cancel;
        QStringList lines;
        lines.reserve(10);
        QString outcome;
        QList<AuctionListData> list;
        const QString error = SvrUtils::fetchFileHTTP(url, 10000, QString(), &lines, nullptr, limits);
        if (!error.isEmpty())
            outcome = QStringLiteral("Error reading file ") + url + QStringLiteral(":\n") + error;
        else
            outcome = parseLines(url, lines, list);
        std::lock_guard<std::mutex> lock(monitor->mutex);
        if (cancel)
            return; // the caller gave up on this attempt
        controller->auctionListData = list;
        environment->readAuctionListException = outcome;
        monitor->cv.notify_all();
    } catch (const std::exception &e) {
        AucUtils::printLine(QStringLiteral("ReadAuctionListThread: ") + QString::fromUtf8(e.what()));
    }
}
