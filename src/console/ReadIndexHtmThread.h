#pragma once

#include "ReaderThread.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>

class AucUtils;
class AuctioneerApplet;
struct ReaderMonitor;

// Reads the auctioneer page of the chosen server once on a thread of its own: the script variables it
// declares become the console's page parameters.
class ReadIndexHtmThread
{
public:
    // One row of the page's parameter table: the script variable, the parameter it defines, its kind.
    struct Row
    {
        const char *scriptName;
        const char *paramName;
        const char *required; // always empty, kept with the table
        char type;            // 'S' text, 'I' number, 'A' array of numbers
    };
    static const Row table[26];

    ReadIndexHtmThread(AuctioneerApplet *controller, AucUtils *environment,
                       QHash<QString, QString> *parameters, std::mutex *parametersMutex,
                       ReaderMonitor *monitor, int waitMs);
    void start();
    void stop(); // cancels the transfer and waits for the thread to end
    bool isAlive() const { return reader.isAlive(); }
    void run();

    // The statements of the variable block of a page, in order.
    static QStringList collectStatements(const QStringList &lines);
    // Defines the parameters of every statement; the number of definitions stored.
    static int scanStatements(const QStringList &statements, QHash<QString, QString> &out);
    static int addToHashString(const QString &statement, const Row &row, QHash<QString, QString> &out);
    static int addToHashInteger(const QString &statement, const Row &row, QHash<QString, QString> &out);
    static int addToHashArrayOfNum(const QString &statement, const Row &row, QHash<QString, QString> &out);
    // The line with everything from a "//" outside double quotes cut off.
    static QString cutComment(const QString &line);

private:
    AuctioneerApplet *controller;
    AucUtils *environment;
    QHash<QString, QString> *parameters;
    std::mutex *parametersMutex;
    ReaderMonitor *monitor;
    ReaderThread reader; // last, so that its thread ends before the rest goes
};
