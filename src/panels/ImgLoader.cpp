#include "ImgLoader.h"

#include "Picture.h"
#include "Utils.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <exception>

ImgLoader::ImgLoader(Done doneFn, Options opts) : done(std::move(doneFn)), options(opts)
{
    options.web.cancel = &cancel;
    if (options.threads < 1)
        options.threads = 1;
}

ImgLoader::~ImgLoader()
{
    stop();
}

SvrUtils::Limits ImgLoader::defaultWebLimits()
{
    SvrUtils::Limits l;
    l.connectTimeoutMs = 10000;
    l.totalTimeoutMs = 60000;
    l.maxBytes = 32LL * 1024 * 1024;
    return l;
}

void ImgLoader::loadFile(const std::shared_ptr<Picture> &picture, const QString &path)
{
    enqueue(Job{picture, path, false});
}

void ImgLoader::loadURL(const std::shared_ptr<Picture> &picture, const QString &url)
{
    enqueue(Job{picture, url, true});
}

void ImgLoader::enqueue(Job job)
{
    std::lock_guard lock(mutex);
    if (stopping)
        return;
    queue.push_back(std::move(job));
    // Workers are started as the queue needs them, up to the configured number.
    if (idle == 0 && int(workers.size()) < options.threads)
        workers.emplace_back([this] { work(); });
    wake.notify_one();
}

void ImgLoader::stop()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    cancel = true;
    wake.notify_all();
    for (std::thread &t : workers)
        if (t.joinable())
            t.join();
    workers.clear();
}

void ImgLoader::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            ++idle;
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            --idle;
            if (stopping)
                return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        try {
            load(job);
        } catch (const std::exception &e) {
            Utils::printLine(QStringLiteral("ImgLoader: ") + QString::fromUtf8(e.what()));
            job.picture->setFailed();
            done(job.picture, Picture::ERROR);
        }
    }
}

void ImgLoader::load(const Job &job)
{
    QByteArray bytes;
    QString error;
    if (job.web) {
        error = SvrUtils::readBinURL(job.source, bytes, options.web);
    } else {
        QFile file(job.source);
        if (!file.open(QIODevice::ReadOnly))
            error = file.errorString();
        else if (file.size() > options.maxFileBytes)
            error = QStringLiteral("the file is larger than %1 bytes").arg(options.maxFileBytes);
        else
            bytes = file.readAll();
    }
    if (cancel.load())
        return; // the manager is going: nobody waits for the answer
    QImage image;
    if (error.isEmpty())
        image = decode(bytes, options.maxSide, &error);
    if (image.isNull()) {
        job.picture->setFailed();
        done(job.picture, Picture::ERROR);
        return;
    }
    job.picture->setLoaded(image);
    done(job.picture, Picture::ALLBITS);
}

QImage ImgLoader::decode(const QByteArray &bytes, int maxSide, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide)) {
        if (error)
            *error = QStringLiteral("picture too large");
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}
