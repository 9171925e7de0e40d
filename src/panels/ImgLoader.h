#pragma once

#include "SvrUtils.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class Picture;

// Loads pictures off the GUI thread: a few worker threads take the queued requests (a local file or a
// web address), decode the picture into it and report it, from the worker thread, through the callback
// given at construction (with Picture::ALLBITS or Picture::ERROR). Every request is reported once.
class ImgLoader
{
public:
    struct Options
    {
        int threads = 3;
        SvrUtils::Limits web = defaultWebLimits();
        qint64 maxFileBytes = 64LL * 1024 * 1024;
        // Pictures larger than this on either side are refused before their pixels are allocated.
        int maxSide = 16384;
    };
    using Done = std::function<void(const std::shared_ptr<Picture> &picture, int infoflags)>;

    ImgLoader(Done done, Options options);
    ~ImgLoader();
    ImgLoader(const ImgLoader &) = delete;
    ImgLoader &operator=(const ImgLoader &) = delete;

    void loadFile(const std::shared_ptr<Picture> &picture, const QString &path);
    void loadURL(const std::shared_ptr<Picture> &picture, const QString &url);
    // Cancels the transfers under way, drops what is queued (unreported) and ends the workers.
    void stop();

    // The picture held by bytes (GIF, JPEG, PNG...); a null image and the reason when it cannot be read.
    static QImage decode(const QByteArray &bytes, int maxSide, QString *error);
    static SvrUtils::Limits defaultWebLimits();

private:
    struct Job
    {
        std::shared_ptr<Picture> picture;
        QString source;
        bool web = false;
    };
    void enqueue(Job job);
    void work();
    void load(const Job &job);

    Done done;
    Options options;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<std::thread> workers;
    int idle = 0;
    bool stopping = false;
    std::atomic<bool> cancel{false};
};
