#pragma once

#include "SvrUtils.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

// The preload's transfer, on a thread of its own: asks the auction server for one zip archive of all lot
// small pictures and unpacks it into the local small-picture folder. Only plain file names are written
// there (an entry whose name has a folder part, a drive or "..", and any link, is refused and named in the
// answer); each file is written through a temporary file. It touches no widget and no model: it reports
// through the callbacks, on its own thread.
class ImgFetcher
{
public:
    struct Result
    {
        QString answer;         // "" or the reason for the auctioneer
        QSet<QString> received; // the names written, upper-cased
        QStringList refused;    // the entries left out
        int totFiles = 0;
        qint64 totBytes = 0;
    };
    struct Callbacks
    {
        // The two progress lines; a null text leaves its line as it is.
        std::function<void(const QString &line1, const QString &line2)> progress;
        // The transfer has ended: the last call.
        std::function<void(const Result &result)> finished;
    };

    static inline const QString interrupted = QStringLiteral("File transfer interrupted by user.");

    // targetDir ends with a separator; nbImagesInLots (the pictures the lots name) gives the percentage.
    ImgFetcher(QString targetDir, QString url, int nbImagesInLots, Callbacks callbacks);
    // Stops the transfer and waits for the thread.
    ~ImgFetcher();
    ImgFetcher(const ImgFetcher &) = delete;
    ImgFetcher &operator=(const ImgFetcher &) = delete;

    void start();
    // Ends the transfer at the next block or entry.
    void stop() { stopImgFetcher = true; }
    bool isDone() const { return doneImgFetcher.load(); }

    // The transfer on the calling thread: "" or the reason.
    QString getZippedSmallImages();

    // The address of the archive: the login name travels percent-encoded (UTF-8).
    static QString requestURL(const QString &serverIP, int serverBasePort, const QString &auctioneerName);
    // The first progress line for the files received so far.
    static QString countLine(int totFiles, int nbImagesInLots);

    // Bounds of the transfer (tests shorten them).
    SvrUtils::Limits limits;

private:
    void run();

    QString targetDir;
    QString url;
    int nbImagesInLots;
    Callbacks callbacks;
    std::atomic<bool> stopImgFetcher{false};
    std::atomic<bool> doneImgFetcher{false};
    Result result; // the fetcher thread's until finished
    std::thread thread;
};
