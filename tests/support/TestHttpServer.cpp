#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <httplib.h>

TestHttpServer::TestHttpServer(const QString &rootDirectory)
    : root(QFileInfo(rootDirectory).absoluteFilePath())
{}

TestHttpServer::~TestHttpServer()
{
    stop();
}

bool TestHttpServer::start()
{
    QDir().mkpath(root);
    server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(16); };
    server->Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
        std::unique_lock<std::mutex> lock(mutex);
        paths.append(QString::fromStdString(req.path));
        if (hanging) {
            ++heldNow;
            released.wait(lock, [this] { return !hanging || stopping; });
            --heldNow;
            if (stopping) {
                res.status = 503;
                return;
            }
        }
        if (req.path == "/" && req.get_param_value("todo") == "getAuctionInfo") {
            if (!hasAuctionInfo) {
                res.status = 404;
                return;
            }
            res.set_content(auctionInfo.toStdString(), "text/plain; charset=utf-8");
            return;
        }
        if (req.path == "/dummy" && req.get_param_value("todo") == "getZippedSmallImages") {
            const auto archive = zippedSmallImages;
            lock.unlock();
            if (!archive) {
                res.status = 404;
                return;
            }
            const QByteArray zip = archive(QString::fromStdString(req.get_param_value("auctioneerName")));
            res.set_content(zip.toStdString(), "application/zip");
            return;
        }
        lock.unlock();
        const QString relative = QString::fromStdString(req.path).mid(1);
        if (relative.contains(QStringLiteral(".."))) {
            res.status = 403;
            return;
        }
        QFile file(root + u'/' + relative);
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            res.status = 404;
            return;
        }
        const QByteArray body = file.readAll();
        res.set_content(body.toStdString(), "application/octet-stream");
    });
    boundPort = server->bind_to_any_port("127.0.0.1");
    if (boundPort <= 0)
        return false;
    thread = std::thread([this] { server->listen_after_bind(); });
    // stop() is only heard once the accept loop runs.
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void TestHttpServer::stop()
{
    if (!server)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    released.notify_all();
    server->stop();
    if (thread.joinable())
        thread.join();
    server.reset();
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(boundPort);
}

bool TestHttpServer::putFile(const QString &path, const QByteArray &content) const
{
    const QString full = root + u'/' + path;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

void TestHttpServer::setAuctionInfo(const QByteArray &text)
{
    std::lock_guard<std::mutex> lock(mutex);
    hasAuctionInfo = true;
    auctionInfo = text;
}

void TestHttpServer::setHanging(bool hang)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        hanging = hang;
    }
    released.notify_all();
}

void TestHttpServer::setZippedSmallImages(std::function<QByteArray(const QString &)> archive)
{
    std::lock_guard<std::mutex> lock(mutex);
    zippedSmallImages = std::move(archive);
}

QStringList TestHttpServer::requestedPaths() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return paths;
}

int TestHttpServer::hangingRequests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return heldNow;
}
