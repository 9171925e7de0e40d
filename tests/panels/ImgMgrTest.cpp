#include "ImgMgr.h"
#include "ImageRecorder.h"
#include "Picture.h"
#include "PictureFixture.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An image manager with both local picture folders and the auction's web site on this machine.
struct ImgMgrTest : ::testing::Test
{
    QTemporaryDir dir;
    std::unique_ptr<TestHttpServer> web;
    ImageRecorder window, panel;
    QString small, large;
    std::unique_ptr<ImgMgr> mgr;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        web = std::make_unique<TestHttpServer>(dir.filePath("www"));
        ASSERT_TRUE(web->start());
        small = dir.filePath("Small") + "/";
        large = dir.filePath("XLarge") + "/";
        QDir().mkpath(small);
        QDir().mkpath(large);
        mgr = std::make_unique<ImgMgr>(&window, web->baseUrl(), small, large, 0);
    }
    void TearDown() override
    {
        web->setHanging(false);
        mgr.reset();
        web->stop();
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void putWeb(const QString &path, const QByteArray &bytes) { ASSERT_TRUE(web->putFile(path, bytes)); }
    static bool waitFor(const ImageRecorder &r, int n)
    {
        return QTest::qWaitFor([&] { return r.arguments.size() >= n; }, 10000);
    }
    int webRequests(const QString &path) const { return int(web->requestedPaths().count(path)); }
};

const QByteArray jpeg40 = PictureFixture::jpeg(40, 30, Qt::blue);

} // namespace

TEST_F(ImgMgrTest, LocalCopyIsLoadedFirst)
{
    put(small + "12.jpg", jpeg40);
    QString status;
    const auto picture = mgr->getImage(&panel, "../lots/12.jpg", false, "12", "", &status);
    ASSERT_TRUE(picture);
    EXPECT_EQ(status, "true");
    ASSERT_TRUE(waitFor(panel, 1));
    EXPECT_EQ(panel.arguments, QStringList{"../lots/12.jpg"});
    EXPECT_EQ(panel.pictures.first(), picture);
    EXPECT_TRUE(mgr->isImageReady(picture));
    EXPECT_EQ(picture->size(), QSize(40, 30));
    EXPECT_EQ(webRequests("/lots/12.jpg"), 0);
    EXPECT_TRUE(window.arguments.isEmpty());
}

TEST_F(ImgMgrTest, MissingLocalCopyIsFetchedFromTheWebOnceWithOneEvent)
{
    putWeb("lots/12.jpg", jpeg40);
    QString status;
    const auto picture = mgr->getImage(&panel, "../lots/12.jpg", false, "12", "", &status);
    ASSERT_TRUE(picture);
    EXPECT_EQ(status, "");
    // The same name in another case is the same picture and the same entry.
    EXPECT_EQ(mgr->getImage(&panel, "../LOTS/12.JPG"), picture);
    EXPECT_EQ(mgr->cachedNames(), QStringList{"../lots/12.jpg"});
    ASSERT_TRUE(waitFor(panel, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.arguments, QStringList{"../lots/12.jpg"});
    EXPECT_TRUE(mgr->isImageReady("../lots/12.jpg"));
    EXPECT_EQ(webRequests("/lots/12.jpg"), 1);
}

TEST_F(ImgMgrTest, UnreadableLocalCopyIsReplacedByTheWebCopySilently)
{
    put(small + "12.jpg", "not a picture");
    putWeb("lots/12.jpg", PictureFixture::gif(21, 13, Qt::red));
    QString status;
    const auto first = mgr->getImage(&panel, "../lots/12.jpg", false, "12", "", &status);
    ASSERT_TRUE(first);
    EXPECT_EQ(status, "true");
    ASSERT_TRUE(waitFor(panel, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.arguments, QStringList{"../lots/12.jpg"});
    // The caller asks again on its repaint and gets the web copy.
    const auto now = mgr->getImage(&panel, "../lots/12.jpg", false, "12", "");
    EXPECT_EQ(panel.pictures.first(), now);
    EXPECT_TRUE(mgr->isImageReady(now));
    EXPECT_FALSE(mgr->isImageError(now));
    EXPECT_EQ(now->size(), QSize(21, 13));
    EXPECT_EQ(webRequests("/lots/12.jpg"), 1);
}

TEST_F(ImgMgrTest, PictureMissingEverywhereEndsInOneErrorEvent)
{
    const auto picture = mgr->getImage(&panel, "../lots/99.jpg", false, "99");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(waitFor(panel, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.arguments, QStringList{"../lots/99.jpg"});
    EXPECT_TRUE(mgr->isImageError(picture));
    EXPECT_FALSE(mgr->isImageReady(picture));
}

TEST_F(ImgMgrTest, WebAddressesEscapeEveryCharacterThatNeedsIt)
{
    const QString base = web->baseUrl();
    const struct
    {
        QString name;
        QString address;
    } cases[] = {
        {"../lots/lot 12.jpg", "lots/lot%2012.jpg"},
        {"../lots/a#b?.jpg", "lots/a%23b%3F.jpg"},
        {"../lots/100%.jpg", "lots/100%25.jpg"},
        {QString::fromUtf8("../lots/\xC3\xA9t\xC3\xA9.jpg"), "lots/%C3%A9t%C3%A9.jpg"},
        {"../lots/a&b=c+d.jpg", "lots/a%26b%3Dc%2Bd.jpg"},
        {"../logos/noimage.gif", "logos/noimage.gif"},
        {large + "big 1.jpg", "lots/big%201.jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mgr->webAddressFor(c.name), base + c.address) << c.name.toStdString();

    putWeb("lots/lot 12.jpg", jpeg40);
    ASSERT_TRUE(mgr->getImage(&panel, "../lots/lot 12.jpg", false, "12"));
    ASSERT_TRUE(waitFor(panel, 1));
    EXPECT_EQ(webRequests("/lots/lot 12.jpg"), 1);
    EXPECT_TRUE(mgr->isImageReady("../lots/lot 12.jpg"));
}

TEST_F(ImgMgrTest, NamesThatWouldLeaveThePictureFoldersAreRefused)
{
    // Each target exists, so any read or fetch of it would have succeeded.
    put(dir.filePath("secret.jpg"), jpeg40);
    putWeb("secret.jpg", jpeg40);
    const QString names[] = {
        "../lots/../secret.jpg",
        "../lots/sub/12.jpg",
        "../lots/..\\secret.jpg",
        "../lots/C:secret.jpg",
        "../lots/..",
        "../../secret.jpg",
        "/etc/passwd",
        "../lots/x\n.jpg",
        large + "../secret.jpg",
        "../logos/../../secret.jpg",
    };
    for (const QString &name : names) {
        EXPECT_FALSE(mgr->getImage(&panel, name, false, "12")) << name.toStdString();
        EXPECT_TRUE(mgr->localFileFor(name).isEmpty()) << name.toStdString();
        EXPECT_TRUE(mgr->webAddressFor(name).isEmpty()) << name.toStdString();
    }
    // A harmless name is still served, after which nothing else has been asked for.
    putWeb("lots/12.jpg", jpeg40);
    ASSERT_TRUE(mgr->getImage(&panel, "../lots/12.jpg", false, "12"));
    ASSERT_TRUE(waitFor(panel, 1));
    EXPECT_EQ(web->requestedPaths(), QStringList{"/lots/12.jpg"});
    EXPECT_EQ(panel.arguments, QStringList{"../lots/12.jpg"});
    EXPECT_EQ(mgr->cachedNames(), QStringList{"../lots/12.jpg"});
}

TEST_F(ImgMgrTest, RemoveLotImagesExceptKeepsWhatIsStillShown)
{
    const struct
    {
        QString name;
        QString lot;
        QString group;
        bool kept;
    } entries[] = {
        {"../lots/1.jpg", "1", "", true},       {"../lots/2.jpg", "2", "", true},
        {"../lots/12a.jpg", "12a", "", true},   {"../lots/4.jpg", "4", "", false},
        {"../lots/default.jpg", "5", "", true}, {"../logos/noimage.gif", "", "", true},
        {"../lots/7.jpg", "7", "6", true},      {"../lots/8.jpg", "8", "9", false},
        {"../lots/x-2-3.jpg", "10", "", false},
    };
    QStringList kept;
    for (const auto &e : entries) {
        ASSERT_TRUE(mgr->getImage(&panel, e.name, false, e.lot, e.group)) << e.name.toStdString();
        if (e.kept)
            kept.append(e.name);
    }
    mgr->removeLotImagesExcept("1", "2", "12A", "6");
    kept.sort(Qt::CaseInsensitive);
    EXPECT_EQ(mgr->cachedNames(), kept);
    // A later request reloads a dropped picture.
    mgr->removeImage("../lots/1.jpg");
    EXPECT_FALSE(mgr->cachedNames().contains("../lots/1.jpg"));
    ASSERT_TRUE(mgr->getImage(&panel, "../lots/1.jpg", false, "1"));
    EXPECT_TRUE(mgr->cachedNames().contains("../lots/1.jpg"));
}

TEST_F(ImgMgrTest, DroppedPictureThatFinishesLaterIsAnnouncedAsNotKnown)
{
    putWeb("lots/4.jpg", jpeg40);
    web->setHanging(true);
    ASSERT_TRUE(mgr->getImage(&panel, "../lots/4.jpg", false, "4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->hangingRequests() == 1; }, 10000));
    mgr->removeImage("../lots/4.jpg");
    web->setHanging(false);
    ASSERT_TRUE(waitFor(window, 1));
    EXPECT_EQ(window.arguments, QStringList{"image-ready-not-known"});
    EXPECT_TRUE(panel.arguments.isEmpty());
}

TEST_F(ImgMgrTest, GoingAwayCancelsTransfersInFlight)
{
    web->setHanging(true);
    ASSERT_TRUE(mgr->getImage(&panel, "../lots/4.jpg", false, "4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->hangingRequests() == 1; }, 10000));
    mgr.reset(); // returns without the server answering
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.arguments.isEmpty());
    EXPECT_TRUE(window.arguments.isEmpty());
}

TEST_F(ImgMgrTest, WithoutAWindowOrAReceiverNothingIsLoaded)
{
    putWeb("lots/12.jpg", jpeg40);
    ImgMgr orphan(nullptr, web->baseUrl(), small, large, 0);
    EXPECT_FALSE(orphan.getImage(&panel, "../lots/12.jpg"));
    EXPECT_FALSE(mgr->getImage(nullptr, "../lots/12.jpg"));
    EXPECT_FALSE(mgr->getImage(&panel, "../lots/"));
    EXPECT_FALSE(mgr->getImage(&panel, "  "));
    EXPECT_TRUE(web->requestedPaths().isEmpty());
}
