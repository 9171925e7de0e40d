#include "FetchImageDialogThread.h"
#include "Data.h"
#include "ListSS.h"
#include "Lot.h"
#include "PreloadHost.h"
#include "SmallImagesScript.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FakePreloadHost : public PreloadHost
{
public:
    Data model{true, true, true, false};
    QStringList popups;
    QString dir;
    QString ip = QStringLiteral("127.0.0.1");
    int basePort = 0;
    QString name = QStringLiteral("auc1");

    Data &data() override { return model; }
    void popDialog(const QString &text) override { popups.append(text); }
    QString localBaseDir1() const override { return dir; }
    QString serverIP() const override { return ip; }
    int serverBasePort() const override { return basePort; }
    QString auctioneerName() const override { return name; }

    void addLot(const QString &lotNo, const QString &smallimage)
    {
        auto lot = std::make_shared<Lot>();
        lot->lotNo = lotNo;
        lot->smallimage = smallimage;
        model.hasLotList = true;
        model.vtLots.append(lot);
        model.htLots.insert(lotNo.toUpper(), lot);
    }
};

struct PreloadDialog : ::testing::Test
{
    QTemporaryDir dir;
    FakePreloadHost host;
    std::unique_ptr<TestHttpServer> web;
    SmallImagesScript script;
    QWidget window;

    void SetUp() override
    {
        web = std::make_unique<TestHttpServer>(dir.filePath("www"));
        ASSERT_TRUE(web->start());
        web->setZippedSmallImages([this](const QString &name) { return script.archive(name); });
        host.basePort = web->port() - 1;
        host.dir = dir.filePath("Small/");
    }
    void TearDown() override { web->stop(); }
    static QStringList rows(const ListSS *list)
    {
        QStringList out;
        for (int i = 0; i < list->countItems(); ++i)
            out << list->getItem(i);
        return out;
    }
};

} // namespace

TEST_F(PreloadDialog, CountsTheDistinctPicturesOfTheLots)
{
    struct Case
    {
        QStringList pictures;
        const char *line;
    } cases[] = {
        {{}, "0 distinct images to be fetched from the server."},
        {{"", "  "}, "0 distinct images to be fetched from the server."},
        {{"a.jpg", " A.JPG ", "b.gif"}, "2 distinct images to be fetched from the server."},
        // The first picture of a set counts the set; a later one of the same set adds nothing.
        {{"s-1-3.jpg", "s-2-3.jpg", "t-2-3.jpg"}, "4 distinct images to be fetched from the server."},
    };
    for (const Case &c : cases) {
        host.model.vtLots.clear();
        host.model.htLots.clear();
        int n = 0;
        for (const QString &p : c.pictures)
            host.addLot(QString::number(++n), p);
        FetchImageDialogThread d(host, &window, "Preload lot small images");
        EXPECT_EQ(d.lbl0->text(), c.line);
        EXPECT_EQ(d.lbl00->text(), "Images will be stored locally in:");
        EXPECT_TRUE(d.lbl->text().endsWith(QDir::separator() + host.dir)) << d.lbl->text().toStdString();
        EXPECT_EQ(d.windowTitle(), "Preload lot small images");
    }
}

TEST_F(PreloadDialog, ListsEveryLotAndPictureWithItsRankAndWhatWasNotFound)
{
    host.addLot("1", "1.jpg");
    host.addLot("2", "");
    host.addLot("3", "s-1-3.jpg");
    host.addLot("4", "a-picture-name-longer-than-thirty-five-characters.jpg");
    const QStringList lines = FetchImageDialogThread::lotLines(host.model, {"1.JPG", "S-2-3.JPG"});
    EXPECT_EQ(lines, (QStringList{
                         "  Rank      Lot #               Small image file name",
                         "1      1          1.jpg                              ",
                         "2      2         ",
                         "3      3          s-1-3.jpg                           not found",
                         "4      3          s-2-3.jpg                          ",
                         "5      3          s-3-3.jpg                           not found",
                         "6      4          a-picture-name-longer-than-thirty-f not found",
                     }));
}

TEST_F(PreloadDialog, LoadWithoutLotsSaysSoAndStartsNothing)
{
    FetchImageDialogThread d(host, &window, "Preload lot small images");
    d.run();
    QTest::mouseClick(d.okButton, Qt::LeftButton);
    EXPECT_EQ(host.popups, QStringList{"LThere are no lots in the database."});
    EXPECT_EQ(d.fetcher(), nullptr);
    EXPECT_TRUE(d.okButton->isEnabled());
}

TEST_F(PreloadDialog, LoadFillsTheFolderShowsTheTotalsAndTheList)
{
    host.addLot("1", "1.jpg");
    host.addLot("2", "2.jpg");
    script.addPicture("1.jpg", "one");
    script.addHostileEntry("../2.jpg", "evil");
    QPointer<FetchImageDialogThread> d =
        FetchImageDialogThread::open(host, &window, "Preload lot small images");
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(d->okButton, Qt::LeftButton);
    EXPECT_FALSE(d->okButton->isEnabled()) << "one transfer per dialog";
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->lbl1->text().startsWith("Total: "); }, 20000));
    EXPECT_EQ(d->lbl1->text(), "Total: 1 files");
    EXPECT_EQ(d->lbl2->text(), "Total: 3 bytes");
    EXPECT_EQ(rows(d->liLots).mid(1),
              (QStringList{"1      1          1.jpg                              ",
                           "2      2          2.jpg                               not found"}));
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.at(0).startsWith("LArchive entries not written"))
        << host.popups.at(0).toStdString();
    EXPECT_TRUE(host.popups.at(0).endsWith(": ../2.jpg"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("2.jpg")));
    EXPECT_EQ(script.askedBy(), QStringList{"auc1"});

    QTest::mouseClick(d->closeButton, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }, 10000)) << "the closed dialog goes";
}

TEST_F(PreloadDialog, CloseDuringTheTransferStopsItAndSaysSo)
{
    host.addLot("1", "1.jpg");
    script.addPicture("1.jpg", "one");
    web->setHanging(true);
    QPointer<FetchImageDialogThread> d =
        FetchImageDialogThread::open(host, &window, "Preload lot small images");
    QTest::mouseClick(d->okButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->hangingRequests() == 1; }, 20000));
    d->close(); // closing the window is the Close button
    EXPECT_EQ(d->chosenButton, FetchImageDialogThread::BCLOSE);
    EXPECT_FALSE(d->isVisible()) << "the dialog goes at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }, 20000))
        << "and is deleted once the transfer ended";
    EXPECT_EQ(host.popups, QStringList{"LFile transfer interrupted by user."});
    EXPECT_TRUE(QDir(host.dir).entryList(QDir::Files).isEmpty());
    web->setHanging(false);
}
