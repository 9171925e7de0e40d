#pragma once

#include "AuctionListData.h"
#include "ReaderThread.h"

#include <QList>
#include <QString>

class AucUtils;
class AuctioneerApplet;
struct ReaderMonitor;

// Reads the auction list file once on a thread of its own and reports its outcome to the start-up
// environment. A reader that is stopped gives no outcome and ends its transfer.
class ReadAuctionListThread
{
public:
    ReadAuctionListThread(AuctioneerApplet *controller, AucUtils *environment, ReaderMonitor *monitor,
                          int waitMs);
    void start();
    void stop(); // cancels the transfer and waits for the thread to end
    bool isAlive() const { return reader.isAlive(); }
    void run();

    // Parses the lines of the file; the reason when a line lacks a required field, else "".
    static QString parseLines(const QString &url, const QStringList &lines, QList<AuctionListData> &out);

private:
    AuctioneerApplet *controller;
    AucUtils *environment;
    ReaderMonitor *monitor;
    ReaderThread reader; // last, so that its thread ends before the rest goes
};
