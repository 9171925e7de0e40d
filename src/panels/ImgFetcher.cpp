#include "ImgFetcher.h"

#include "Utils.h"

#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

#include <cmath>
#include <exception>

ImgFetcher::ImgFetcher(QString dir, QString address, int nbImages, Callbacks cb)
    : targetDir(std::move(dir)), url(std::move(address)), nbImagesInLots(nbImages), callbacks(std::move(cb))
{
    limits.connectTimeoutMs = 15000;
    // The server zips every picture before the first byte comes.
    limits.totalTimeoutMs = 30 * 60 * 1000;
    limits.maxBytes = 2LL * 1024 * 1024 * 1024;
    limits.cancel = &stopImgFetcher;
    limits.rawReply = true;
}

ImgFetcher::~ImgFetcher()
{
    stop();
    if (thread.joinable())
        thread.join();
}

void ImgFetcher::start()
{
    if (!thread.joinable())
        thread = std::thread([this] { run(); });
}

QString ImgFetcher::requestURL(const QString &serverIP, int serverBasePort, const QString &auctioneerName)
{
    return QStringLiteral("http://") + serverIP + QLatin1Char(':') + QString::number(serverBasePort + 1) +
           QStringLiteral("/dummy?todo=getZippedSmallImages&auctioneerName=") +
           QString::fromLatin1(QUrl::toPercentEncoding(auctioneerName));
}

QString ImgFetcher::countLine(int totFiles, int nbImages)
{
    QString percent;
    if (nbImages > 0)
        percent = Utils::numberText(std::round(double(totFiles) / double(nbImages) * 1000.0) / 10.0) +
                  QStringLiteral("%");
    return percent + QStringLiteral("  ") + Utils::splitNum(totFiles) + QStringLiteral(" files");
}

void ImgFetcher::run()
{
    try {
        if (callbacks.progress)
            callbacks.progress(QStringLiteral("Please wait while the images are being zipped..."), QString());
        result.answer = getZippedSmallImages();
    } catch (const std::exception &e) {
        result.answer = QStringLiteral("ImgFetcher.run: ") + QString::fromUtf8(e.what());
    }
    doneImgFetcher = true;
    if (callbacks.finished)
        callbacks.finished(result);
}

QString ImgFetcher::getZippedSmallImages()
{
    if (stopImgFetcher)
        return interrupted;
    QDir().mkpath(targetDir);
    // The archive is kept aside until it is complete, then unpacked.
    QTemporaryFile archive(QDir::tempPath() + QStringLiteral("/gavelstand-small-images-XXXXXX.zip"));
    if (!archive.open())
        return QStringLiteral("Error creating I/O streams: ") + archive.errorString();
    archive.close();
    QString description;
    const SvrUtils::Fetch fetched = SvrUtils::fetchToFile(url, archive.fileName(), limits, description);
    if (stopImgFetcher)
        return interrupted;
    switch (fetched) {
    case SvrUtils::Fetch::Done:
        break;
    case SvrUtils::Fetch::BadUrl:
    case SvrUtils::Fetch::UnknownHost:
        return QStringLiteral("Socket creation failed, trying to connect to unknown host: ") + description;
    case SvrUtils::Fetch::Connect:
        return QStringLiteral("Socket creation failed, exception: ") + description;
    case SvrUtils::Fetch::Read:
        return QStringLiteral("Can't get next ZipEntry: ") + description;
    case SvrUtils::Fetch::Store:
        return QStringLiteral("Error creating I/O streams: ") + description;
    }

    SvrUtils::UnzipOptions options;
    options.plainNamesOnly = true;
    options.blockSize = 1024LL * 1024;
    options.cancel = &stopImgFetcher;
    options.written = [this](const QString &name, const QString &, qint64 bytes) {
        const QString key = name.toUpper();
        if (result.received.contains(key))
            return; // written again, counted once
        result.received.insert(key);
        ++result.totFiles;
        result.totBytes += bytes;
        if (callbacks.progress)
            callbacks.progress(countLine(result.totFiles, nbImagesInLots), Utils::splitNum(result.totBytes) +
                                                                               QStringLiteral(" bytes: ") +
                                                                               targetDir + name);
    };
    options.refused = [this](const QString &name, const QString &) {
        result.refused.append(Utils::escapeString(name));
    };
    QString message;
    SvrUtils::unzipFile(archive.fileName(), targetDir, message, options);
    if (stopImgFetcher)
        return interrupted;
    // A reply that is no archive at all is told as the archive's first entry failing, without the name of
    // the file it was kept in.
    const QString notOpened =
        QStringLiteral("Can't open zip file ") + archive.fileName() + QStringLiteral(": ");
    if (message.startsWith(notOpened))
        message = QStringLiteral("Can't get next ZipEntry: ") + message.mid(notOpened.size());
    QString answer = message;
    if (!result.refused.isEmpty()) {
        if (!answer.isEmpty())
            answer += QLatin1Char('\n');
        answer += QStringLiteral("Archive entries not written (their name would leave the folder ") +
                  targetDir + QStringLiteral(", or they are not plain files): ") +
                  result.refused.join(QStringLiteral(", "));
    }
    return answer;
}
