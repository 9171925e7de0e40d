#include "ImgFetcher.h"
#include "RawReplyServer.h"
#include "SmallImagesScript.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// One transfer on its own thread, with what it reported.
struct Transfer
{
    std::mutex mutex;
    std::condition_variable changed;
    QStringList lines;
    std::optional<ImgFetcher::Result> result;
    std::unique_ptr<ImgFetcher> fetcher;

    Transfer(const QString &dir, const QString &url, int nbImages)
    {
        ImgFetcher::Callbacks cb;
        cb.progress = [this](const QString &a, const QString &b) {
            std::lock_guard lock(mutex);
            lines << (a.isNull() ? "-" : a) + " | " + (b.isNull() ? "-" : b);
        };
        cb.finished = [this](const ImgFetcher::Result &r) {
            {
                std::lock_guard lock(mutex);
                result = r;
            }
            changed.notify_all();
        };
        fetcher = std::make_unique<ImgFetcher>(dir, url, nbImages, std::move(cb));
    }
    ImgFetcher::Result wait()
    {
        std::unique_lock lock(mutex);
        const bool done =
            changed.wait_for(lock, std::chrono::seconds(30), [this] { return result.has_value(); });
        EXPECT_TRUE(done) << "the transfer did not end";
        return result.value_or(ImgFetcher::Result{});
    }
};

struct FetcherFixture : ::testing::Test
{
    QTemporaryDir dir;
    std::unique_ptr<TestHttpServer> web;
    SmallImagesScript script;
    QString small;

    void SetUp() override
    {
        web = std::make_unique<TestHttpServer>(dir.filePath("www"));
        ASSERT_TRUE(web->start());
        web->setZippedSmallImages([this](const QString &name) { return script.archive(name); });
        small = dir.filePath("event/Small/");
        ASSERT_TRUE(QDir().mkpath(small));
    }
    void TearDown() override { web->stop(); }
    // The server's base port is one below its web side.
    QString url(const QString &name = "auc1") const
    {
        return ImgFetcher::requestURL("127.0.0.1", web->port() - 1, name);
    }
};

} // namespace

TEST(ImgFetcherTexts, CountLine)
{
    struct Case
    {
        int files, images;
        const char *line;
    } cases[] = {
        {0, 0, "  0 files"},       {3, 0, "  3 files"},       {1, 4, "25.0%  1 files"},
        {1, 3, "33.3%  1 files"},  {3, 3, "100.0%  3 files"}, {1234, 2000, "61.7%  1,234 files"},
        {5, 3, "166.7%  5 files"}, {0, 8, "0.0%  0 files"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImgFetcher::countLine(c.files, c.images), c.line) << c.files << "/" << c.images;
}

TEST_F(FetcherFixture, ArchiveFillsTheFolderAndItsHostileEntriesAreRefusedAndNamed)
{
    script.addPicture("1.jpg", "one");
    script.addPicture("s-1-2.jpg", "s1");
    script.addPicture("s-2-2.jpg", "s2");
    script.addHostileEntry("../outside.jpg", "evil");
    script.addHostileEntry("/tmp/gavelstand-absolute.jpg", "evil");
    script.addPicture("1.JPG", "one, again"); // the same name twice: written twice, counted once
    script.addLinkEntry("link.jpg", "/etc/passwd");
    Transfer t(small, url(), 4);
    t.fetcher->start();
    const ImgFetcher::Result r = t.wait();
    EXPECT_TRUE(t.fetcher->isDone());

    EXPECT_EQ(entries(small), (QStringList{"1.JPG", "1.jpg", "s-1-2.jpg", "s-2-2.jpg"}));
    EXPECT_EQ(readAll(small + "s-2-2.jpg"), "s2");
    EXPECT_EQ(entries(dir.filePath("event")), QStringList{"Small"}) << "nothing written beside the folder";
    EXPECT_FALSE(QFileInfo::exists("/tmp/gavelstand-absolute.jpg"));
    EXPECT_EQ(r.totFiles, 3);
    EXPECT_EQ(r.totBytes, 3 + 2 + 2);
    EXPECT_EQ(r.received, (QSet<QString>{"1.JPG", "S-1-2.JPG", "S-2-2.JPG"}));
    EXPECT_EQ(r.refused, (QStringList{"../outside.jpg", "/tmp/gavelstand-absolute.jpg", "link.jpg"}));
    EXPECT_EQ(r.answer, "Archive entries not written (their name would leave the folder " + small +
                            ", or they are not plain files): ../outside.jpg, /tmp/gavelstand-absolute.jpg, "
                            "link.jpg");
    EXPECT_EQ(t.lines, (QStringList{"Please wait while the images are being zipped... | -",
                                    "25.0%  1 files | 3 bytes: " + small + "1.jpg",
                                    "50.0%  2 files | 5 bytes: " + small + "s-1-2.jpg",
                                    "75.0%  3 files | 7 bytes: " + small + "s-2-2.jpg"}));
    EXPECT_EQ(script.askedBy(), QStringList{"auc1"});
}

TEST_F(FetcherFixture, AllWellGivesAnEmptyAnswer)
{
    script.addPicture("1.jpg", "one");
    Transfer t(small, url(), 0);
    t.fetcher->start();
    const ImgFetcher::Result r = t.wait();
    EXPECT_EQ(r.answer, "");
    EXPECT_EQ(t.lines.last(), "  1 files | 3 bytes: " + small + "1.jpg") << "no percentage without pictures";
}

TEST(ImgFetcherRequest, LoginTravelsPercentEncodedInUtf8AndAHeaderlessReplyIsTheArchive)
{
    const QByteArray zip = SmallImagesScript::zip({{"7.jpg", "seven"}});
    RawReplyServer raw(zip);
    ASSERT_TRUE(raw.start());
    QTemporaryDir dir;
    const QString url =
        ImgFetcher::requestURL("127.0.0.1", raw.port() - 1, QString::fromUtf8("J\xc3\xbcrgen & Co+1=#"));
    Transfer t(dir.filePath("Small/"), url, 1);
    t.fetcher->start();
    EXPECT_EQ(t.wait().answer, "");
    EXPECT_EQ(readAll(dir.filePath("Small/7.jpg")), "seven");
    ASSERT_EQ(raw.requests().size(), 1);
    const QString line = raw.requests().at(0).section("\r\n", 0, 0);
    EXPECT_EQ(line, "GET /dummy?todo=getZippedSmallImages&auctioneerName=J%C3%BCrgen%20%26%20Co%2B1%3D%23 "
                    "HTTP/1.0");
}

TEST_F(FetcherFixture, StopEndsAWaitingTransferAsInterruptedAndWritesNothing)
{
    script.addPicture("1.jpg", "one");
    web->setHanging(true);
    Transfer t(small, url(), 1);
    t.fetcher->start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (web->hangingRequests() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(web->hangingRequests(), 1);
    t.fetcher->stop();
    EXPECT_EQ(t.wait().answer, ImgFetcher::interrupted);
    EXPECT_TRUE(entries(small).isEmpty());
    web->setHanging(false);
}

TEST_F(FetcherFixture, FailuresAreToldInTheAuctioneersWords)
{
    TestHttpServer closed(dir.filePath("closed"));
    ASSERT_TRUE(closed.start());
    const int closedPort = closed.port();
    closed.stop();
    ASSERT_TRUE(web->putFile("junk.txt", "x"));
    RawReplyServer junk("this is no archive");
    ASSERT_TRUE(junk.start());
    struct Case
    {
        QString url;
        QString prefix;
    } cases[] = {
        {ImgFetcher::requestURL("127.0.0.1", closedPort - 1, "auc1"), "Socket creation failed, exception: "},
        {ImgFetcher::requestURL("", 1000, "auc1"),
         "Socket creation failed, trying to connect to unknown host: "},
        {ImgFetcher::requestURL("127.0.0.1", junk.port() - 1, "auc1"), "Can't get next ZipEntry: "},
    };
    for (const Case &c : cases) {
        Transfer t(small, c.url, 1);
        t.fetcher->start();
        const QString answer = t.wait().answer;
        EXPECT_TRUE(answer.startsWith(c.prefix)) << answer.toStdString();
        EXPECT_GT(answer.size(), c.prefix.size()) << "the reason follows";
        EXPECT_FALSE(answer.contains("gavelstand-small-images")) << "the archive's own file is not named";
    }
    EXPECT_TRUE(entries(small).isEmpty());
}
