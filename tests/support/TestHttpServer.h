#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

// The HTTP side of the test auction server: serves the files of one folder on 127.0.0.1 at a port chosen
// by the system, and, once given one, the auction information the console asks for after its page
// ("/?todo=getAuctionInfo"). In hanging mode it accepts every request and never answers it, until the mode is
// left or the server stops.
class TestHttpServer
{
public:
    explicit TestHttpServer(const QString &rootDirectory);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    bool start(); // binds and starts serving; false when no port could be bound
    void stop();
    int port() const { return boundPort; }
    QString baseUrl() const; // "http://127.0.0.1:<port>/"

    // Writes a file under the served folder (sub-folders created); path is relative, with "/".
    bool putFile(const QString &path, const QByteArray &content) const;
    // The answer to "/?todo=getAuctionInfo"; until set, that request is answered 404.
    void setAuctionInfo(const QByteArray &text);
    void setHanging(bool hang);
    // The answer to "/dummy?todo=getZippedSmallImages&auctioneerName=...": the archive of the lot small
    // pictures for that auctioneer. Until set, that request is answered 404.
    void setZippedSmallImages(std::function<QByteArray(const QString &auctioneerName)> archive);
    QStringList requestedPaths() const; // every path asked for, in order
    int hangingRequests() const;        // requests currently held without an answer

private:
    QString root;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int boundPort = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool hanging = false;
    bool stopping = false;
    int heldNow = 0;
    QStringList paths;
    bool hasAuctionInfo = false;
    QByteArray auctionInfo;
    std::function<QByteArray(const QString &)> zippedSmallImages;
};
