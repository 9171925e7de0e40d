#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "EditIncMapDialogThread.h"
#include "List2.h"
#include "List3.h"
#include "LoginReadyApplet.h"
#include "MBox.h"
#include "MsgPanel.h"
#include "Opcodes.h"
#include "PS1.h"
#include "PS2.h"
#include "PS3.h"
#include "PanelControl.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "RingScript.h"
#include "SettingsScript.h"
#include "Tabs.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// The real main window logged in to the test auction server, whose scripts answer the ring's and the
// settings panel's requests: lot 12 asking 300 by 10 under the auction's increment table (100 to 990 by
// 10), the auction not started; a second auctioneer, clerk1, on a console of their own.
struct SettingsEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    std::shared_ptr<SettingsScript> settings = std::make_shared<SettingsScript>("auc1", ring);
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        AuctionStateBuilder b;
        auto l12 = AuctionStateBuilder::LotDesc::make("12", "Oak chair");
        l12.asking = "300.0";
        l12.askingInc = "10.0";
        b.lots.append(l12);
        b.lots.append(AuctionStateBuilder::LotDesc::make("13", "Table"));
        b.currLotIdx = "-1";
        b.auctioneersList = "auc1,Auctioneer One|";
        b.currencies = "0.9 EUR,0.8 GBP,";
        ring->loadState(b);
        settings->loadState(b);
        settings->addAuctioneer("clerk1", "Sale Clerk");
        ASSERT_TRUE(server.start());
        server.setRingScript(ring);
        server.setSettingsScript(settings);

        open(server.basePort());
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
    }
    void TearDown() override
    {
        closeBoxes();
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }

    PanelSettings &panel() { return *app->panelSettings; }
    void showPage(QWidget *page)
    {
        app->tabsRight->showPanel(app->panelSettings);
        panel().tabStrip->showPanel(page);
    }
    bool received(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 10000);
    }
    QStringList receivedStartingWith(char16_t c) const
    {
        QStringList out;
        for (const QString &f : server.received())
            if (f.startsWith(QChar(c)))
                out.append(f);
        return out;
    }
    // A message box is up whose text holds part.
    static bool boxSays(const QString &part)
    {
        return QTest::qWaitFor(
            [&] {
                for (QWidget *w : QApplication::allWidgets())
                    if (auto *b = qobject_cast<MBox *>(w);
                        b && b->isVisible() && !b->isDone() && b->wrappedLines().join(' ').contains(part))
                        return true;
                return false;
            },
            10000);
    }
    static void closeBoxes()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *b = qobject_cast<MBox *>(w); b && b->isVisible())
                b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    // A request that needs no answer, sent after the one under test: once it has arrived, anything the
    // console sent before it has too.
    void sendMarker()
    {
        choose(panel().ps1->cbAudioNB, 2);
        ASSERT_TRUE(received(code(Opcodes::setLiveAudioLinkNo) + "2"));
    }
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

} // namespace

TEST_F(SettingsEndToEnd, SaveSendsThirteenFieldsAndTheServersAnswerFillsThePage)
{
    PS2 *page = panel().ps2;
    showPage(page);
    EXPECT_EQ(page->tfBasePaddleNumber->text(), "100");
    EXPECT_EQ(page->tfOnSiteBidderAlias->text(), "Floor");
    EXPECT_EQ(page->cbCurrencies->count(), 2);

    page->tfOnSiteBidderAlias->setText("Hall");
    page->tfCurrencySet->setText("1.2 chf");
    QTest::keyClick(page->tfCurrencySet, Qt::Key_Return);
    {
        auto lock = app->data->lock();
        EXPECT_EQ(app->data->vtCurrencyName.size(), 2) << "the model waits for the server";
    }
    click(page->btSaveSettings);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !receivedStartingWith(Opcodes::changeSettings).isEmpty(); }, 10000));
    const QString request = receivedStartingWith(Opcodes::changeSettings).first();
    EXPECT_EQ(request.count('|'), 13);
    EXPECT_TRUE(request.endsWith('|'));
    const QStringList fields = request.mid(1).split('|');
    EXPECT_EQ(fields.at(2), "Hall");
    EXPECT_EQ(fields.at(12), "1.2000000 CHF,0.9000000 EUR,0.8000000 GBP,");

    ASSERT_TRUE(boxSays("Settings updated"));
    {
        auto lock = app->data->lock();
        EXPECT_EQ(app->data->onSiteBidderAlias, "Hall");
        EXPECT_EQ(app->data->vtCurrencyName, (QStringList{"CHF", "EUR", "GBP"}));
    }
    EXPECT_EQ(page->cbCurrencies->count(), 3);
    closeBoxes();

    // Another auctioneer's change reaches this console too, without the notice.
    QStringList other = settings->settings();
    other[2] = "Saleroom";
    ASSERT_TRUE(server.sendFrame(code(Opcodes::changeSettings) + "clerk1|" + other.join('|') + "|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->tfOnSiteBidderAlias->text() == "Saleroom"; }, 10000));
}

TEST_F(SettingsEndToEnd, AnEntryHoldingTheDelimiterIsRefusedAndNothingIsSent)
{
    PS2 *page = panel().ps2;
    showPage(page);
    page->tfOnSiteBidderAlias->setText("in|room");
    click(page->btSaveSettings);
    ASSERT_TRUE(boxSays("The character | is not allowed in the Alias for On Site bidders."));
    closeBoxes();
    showPage(panel().ps1);
    sendMarker();
    EXPECT_TRUE(receivedStartingWith(Opcodes::changeSettings).isEmpty());
    EXPECT_EQ(page->tfOnSiteBidderAlias->text(), "in|room");
}

TEST_F(SettingsEndToEnd, ChatLinesComeAndGo)
{
    PS3 *page = panel().ps3;
    showPage(page);
    ASSERT_TRUE(server.sendFrame(code(Opcodes::chatMessage) + "Ann|Hello"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->ta1->toPlainText() == "Ann:\nHello\n\n"; }, 10000));

    page->tf2->setText("Lot 13 is next");
    QTest::keyClick(page->tf2, Qt::Key_Return);
    ASSERT_TRUE(
        received(code(Opcodes::forwardToAuctioneer) + code(Opcodes::chatMessage) + "auc1|Lot 13 is next"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->ta1->toPlainText() == "Ann:\nHello\n\nauc1:\nLot 13 is next\n\n"; }, 10000));

    // A peek: this console and the clerk's answer.
    click(page->btPeekAuctioneers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->liAucs->count() == 2; }, 10000));
    QStringList rows{page->liAucs->item(0)->text(), page->liAucs->item(1)->text()};
    rows.sort();
    EXPECT_EQ(rows,
              (QStringList{"auc1            present Auctioneer One", "clerk1          present Sale Clerk"}));
}

TEST_F(SettingsEndToEnd, TheEditedIncrementTableIsSentAndTheRingUsesItAtOnce)
{
    ASSERT_TRUE(server.sendFrame(ring->answer("712").value(0)));
    PanelRing *r = app->panelRing;
    ASSERT_TRUE(QTest::qWaitFor([&] { return r->isVisible() && r->lblLotNo->text() == "Lot 12"; }, 10000));
    auto askings = [&] {
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out.append(r->panelControl->liAsking->getItem(i).simplified());
        return out;
    };
    EXPECT_EQ(askings(), (QStringList{"300", "310", "320"}));

    PS1 *page = panel().ps1;
    showPage(page);
    ASSERT_TRUE(page->btEditIncMap->isVisible());
    click(page->btEditIncMap);
    EditIncMapDialogThread *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *e = qobject_cast<EditIncMapDialogThread *>(w); e && e->isVisible())
                    editor = e;
            return editor != nullptr;
        },
        10000));
    EXPECT_FALSE(app->isEnabled());
    EXPECT_EQ(editor->taMess->toPlainText(), "0, 95, 5\n100, 990, 10\n1000, 99000, 500\n");
    editor->taMess->setPlainText("0, 95, 5\r\n\r\n100, 950, 50\r\n1000, 99000, 500\r\n");
    QTest::mouseClick(editor->okButton, Qt::LeftButton);
    EXPECT_TRUE(app->isEnabled());
    ASSERT_TRUE(received(code(Opcodes::setNewIncMap) + "0, 95, 5|100, 950, 50|1000, 99000, 500|"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return askings() == QStringList{"300", "350", "400"};
        },
        10000))
        << askings().join(' ').toStdString();
    auto lock = app->data->lock();
    EXPECT_EQ(app->data->incMap->incVal, (QVector<double>{5, 50, 500}));
}
