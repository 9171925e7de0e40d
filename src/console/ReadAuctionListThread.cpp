#include "ReadAuctionListThread.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "ReaderMonitor.h"

ReadAuctionListThread::ReadAuctionListThread(AuctioneerApplet *controller, AucUtils *environment,
                                             ReaderMonitor *monitor, int waitMs)
    : controller(controller), environment(environment), monitor(monitor), reader(waitMs)
{}

void ReadAuctionListThread::start()
{
    reader.start([this] { run(); });
}

void ReadAuctionListThread::stop()
{
    reader.stop();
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
        QStringList lines;
        lines.reserve(10);
        QList<AuctionListData> list;
        QString outcome = reader.fetchLines(url, lines);
        if (outcome.isEmpty())
            outcome = parseLines(url, lines, list);
        reader.publish(*monitor, [&] {
            controller->auctionListData = list;
            environment->readAuctionListException = outcome;
        });
    } catch (const std::exception &e) {
        AucUtils::printLine(QStringLiteral("ReadAuctionListThread: ") + QString::fromUtf8(e.what()));
    }
}
