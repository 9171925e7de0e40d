#include "ImageRecorder.h"
#include "ImgMgr.h"
#include "List3.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "RingFixture.h"
#include "TestHttpServer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A ring in a window, lot 12 open with a high bid of 150 by the on-site bidder B7, lot 13 next.
class PanelRingTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeRingHost host;
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::shared_ptr<Lot> lot12, lot13;

    void SetUp() override
    {
        window.resize(1024, 585);
        lot12 = host.addLot("12", "Oak chair");
        lot12->asking = "175.0";
        lot12->askingInc = "25.0";
        host.addBid(*lot12, "150.0", "B7");
        lot13 = host.addLot("13", "Table");
        host.open("12");
        ring = std::make_unique<PanelRing>(&window, host, true, 585);
        addIncrements({10, 25, 50});
        window.show();
        ring->displayCurrentLot(Opcodes::startSellingOneLot, ' ');
    }
    void addIncrements(std::initializer_list<double> amounts)
    {
        for (double a : amounts)
            ring->addIncrementToTable(a);
    }
    PanelControl &pc() { return *ring->panelControl; }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void show(char16_t code) { ring->displayCurrentLot(code, ' '); }
};

} // namespace

TEST_F(PanelRingTest, OpensTheCurrentLotWithoutSendingAnything)
{
    EXPECT_EQ(ring->lblLotNo->text(), "Lot 12");
    EXPECT_EQ(ring->lblTitle->text(), "Oak chair");
    EXPECT_EQ(ring->liHighBidders->countItems(), 1);
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "150 B7");
    EXPECT_EQ(pc().lblHighBidAmount->text(), "150");
    EXPECT_EQ(pc().lblIncAmount->text(), "25");
    // The program filled and selected the asking and increment lists: no request may follow.
    EXPECT_EQ(pc().liAsking->countItems(), 10);
    EXPECT_EQ(pc().liAsking->getSelectedIndex(), 0);
    EXPECT_EQ(pc().liIncrement->getSelectedItem().simplified(), "25");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(ring->btSell->isEnabled());
    EXPECT_TRUE(ring->btPass->isEnabled());
    EXPECT_FALSE(ring->btNext->isEnabled());
    EXPECT_EQ(ring->btNext->text(), "Next");
    // Redisplays for the same lot leave the lists as they are and still send nothing.
    show(Opcodes::askingUpdate);
    show(Opcodes::incUpdate);
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelRingTest, SellSendsLotHighBidAndBidderEachEndedByDelimiter)
{
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    ASSERT_EQ(host.sent, QStringList{"812|150.0|B7|"});
    // The high bid goes back exactly as stored.
    host.sent.clear();
    lot12->highBid = "150";
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"812|150|B7|"});
}

TEST_F(PanelRingTest, ConditionalBoxSellsConditionallyAndRenamesSell)
{
    lot12->highBid = "150";
    QTest::mouseClick(pc().cbxConditionalSale, Qt::LeftButton);
    EXPECT_EQ(ring->btSell->text(), "(SELL)");
    EXPECT_TRUE(host.sent.isEmpty());
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"q12|150|B7|"});
    QTest::mouseClick(pc().cbxConditionalSale, Qt::LeftButton);
    EXPECT_EQ(ring->btSell->text(), "SELL");
}

TEST_F(PanelRingTest, PassSendsLotHighBidAndBidder)
{
    lot12->highBid = "150";
    QTest::mouseClick(ring->btPass, Qt::LeftButton);
    QTest::mouseClick(pc().btPassPlus, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList({"a12|150|B7|", "a12|150|B7|"}));
}

TEST_F(PanelRingTest, OneSecondRuleAfterAnInternetBid)
{
    host.addInternetBidder("alice");
    host.addBid(*lot12, "200.0", "alice");
    host.model.lastBidTime = host.now - 1000;
    show(Opcodes::highBidUpdate);
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    QTest::mouseClick(ring->btPass, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    ASSERT_EQ(host.popups.size(), 2);
    EXPECT_EQ(host.popups.at(0),
              "L\nYou can't sell a lot during the 1 second following the arrival of an Internet bid.");
    EXPECT_EQ(host.popups.at(1),
              "L\nYou can't pass a lot during the 1 second following the arrival of an Internet bid.");
    host.now += 1;
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"812|200.0|alice|"});
    // In robot mode the rule is off.
    host.sent.clear();
    host.robot = 3;
    host.model.lastBidTime = host.now;
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"812|200.0|alice|"});
}

TEST_F(PanelRingTest, SoldLotShowsTheSaleAndOffersTheNextLot)
{
    lot12->status = "SOLD";
    show(Opcodes::lotSOLD);
    EXPECT_TRUE(ring->rect2Panel->isVisible());
    EXPECT_FALSE(ring->rect1Panel->isVisible());
    EXPECT_EQ(ring->lblSoldOrPass->text(), "SOLD for 150 USD to B7");
    EXPECT_FALSE(ring->btSell->isEnabled());
    EXPECT_FALSE(ring->btPass->isEnabled());
    EXPECT_TRUE(ring->btNext->isEnabled());
    EXPECT_EQ(ring->btNext->text(), "Next (13)");
    EXPECT_FALSE(pc().btDecAsking->isVisible());
    EXPECT_TRUE(pc().lblAskingAmount->isVisible());
    QTest::mouseClick(ring->btNext, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"713"});
    EXPECT_EQ(ring->btNextLotNo, "13");
}

TEST_F(PanelRingTest, NextWaitsForTheLotToCloseSkipDoesNot)
{
    ring->action(ring->btNext); // even pressed while disabled, an open lot keeps Next inert
    EXPECT_TRUE(host.sent.isEmpty());
    QTest::mouseClick(pc().btSkipLot, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"713"});
    lot13->status = "PASS";
    host.sent.clear();
    QTest::mouseClick(pc().btSkipLot, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups, QStringList{"LThere is no next lot that is sellable."});
}

TEST_F(PanelRingTest, BidsAndNoBidsTextsAndReserveRule)
{
    lot13->reserve = "500.0";
    host.open("13");
    show(Opcodes::startSellingOneLot);
    EXPECT_EQ(pc().lblHighBidAmount->text(), "No bids yet");
    EXPECT_FALSE(ring->btSell->isEnabled());
    EXPECT_TRUE(ring->btPass->isEnabled());
    host.addBid(*lot13, "300.0", "B9");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "300 B9");
    EXPECT_EQ(ring->lblReserveAmount->text(), "Reserve 500");
    EXPECT_EQ(ring->lblReserveAmount->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(ring->btSell->isEnabled()); // below the reserve
    EXPECT_TRUE(ring->btPass->isEnabled());
    EXPECT_TRUE(ring->bt123->isEnabled());
    lot13->status = "PASS";
    lot13->highBid = "0.0";
    show(Opcodes::lotPASS);
    EXPECT_EQ(pc().lblHighBidAmount->text(), "No bids");
    EXPECT_EQ(ring->lblSoldOrPass->text(), "PASS");
}

TEST_F(PanelRingTest, NewBidsAreInsertedOnTopOlderFirst)
{
    host.addBid(*lot12, "175.0", "B8");
    host.addBid(*lot12, "200.0", "B9");
    show(Opcodes::highBidUpdate);
    ASSERT_EQ(ring->liHighBidders->countItems(), 3);
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "200 B9");
    EXPECT_EQ(ring->liHighBidders->getItem(1).simplified(), "175 B8");
    EXPECT_EQ(ring->liHighBidders->getItem(2).simplified(), "150 B7");
}

TEST_F(PanelRingTest, AskingFieldRefusesNotAboveHighBid)
{
    enter(pc().tfAskingAmount, "150");
    EXPECT_EQ(host.popups, QStringList{"LAsking amount must be greater than current high bid."});
    enter(pc().tfAskingAmount, "abc");
    EXPECT_EQ(host.popups.last(), "LInvalid Asking amount: abc.\nIt must be a valid non zero number.");
    EXPECT_TRUE(host.sent.isEmpty());
    enter(pc().tfAskingAmount, "1,200");
    EXPECT_EQ(host.sent, QStringList{"C12|1200.0"});
    EXPECT_TRUE(pc().tfAskingAmount->text().isEmpty());
}

TEST_F(PanelRingTest, NewAskLowersTheAskingByTheIncrement)
{
    EXPECT_EQ(pc().btDecAsking->text(), " "); // 175 - 25 is not above the high bid 150
    EXPECT_FALSE(pc().btDecAsking->isEnabled());
    lot12->asking = "225.0";
    show(Opcodes::askingUpdate);
    EXPECT_EQ(pc().btDecAsking->text(), "200");
    QTest::mouseClick(pc().btDecAsking, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"C12|200.0"});
}

TEST_F(PanelRingTest, IncrementFieldWithoutOptionFollowsTheTable)
{
    struct Row
    {
        QString high, asking, inc, typed;
        QString sent;  // "" when nothing is sent
        QString popup; // "" when no text is shown
    };
    const Row rows[] = {
        {"0.0", "0.0", "0.0", "40", "C12|40.0", ""},
        {"0.0", "100.0", "0.0", "40", "]12|100.0|On Site|140.0|40.0|", ""},
        {"50.0", "100.0", "10.0", "40", ".12|60.0|40.0", ""},
        {"50.0", "100.0", "10.0", "50", "", "LNothing to do, the Asking amount cannot be decremented by 50"},
        {"50.0", "0.0", "10.0", "40", "", ""},
        {"50.0", "100.0", "0.0", "40", "", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE((r.high + " " + r.asking + " " + r.inc + " " + r.typed).toStdString());
        host.sent.clear();
        host.popups.clear();
        lot12->highBid = r.high;
        lot12->asking = r.asking;
        lot12->askingInc = r.inc;
        enter(pc().tfIncAmount, r.typed);
        EXPECT_EQ(host.sent, r.sent.isEmpty() ? QStringList{} : QStringList{r.sent});
        EXPECT_EQ(host.popups, r.popup.isEmpty() ? QStringList{} : QStringList{r.popup});
    }
    // A typed amount is added to the ring's table.
    EXPECT_TRUE(ring->htIncTable.contains("40"));
}

TEST_F(PanelRingTest, IncrementOptionsAreExclusiveAndDriveTheRequests)
{
    QTest::mouseClick(pc().cbxReplaceInc, Qt::LeftButton);
    QTest::mouseClick(pc().cbxReplaceInc2, Qt::LeftButton);
    EXPECT_FALSE(pc().cbxReplaceInc->isChecked());
    EXPECT_TRUE(pc().cbxReplaceInc2->isChecked());
    QTest::mouseClick(pc().cbxRemoveInc, Qt::LeftButton);
    EXPECT_FALSE(pc().cbxReplaceInc2->isChecked());
    QTest::mouseClick(pc().cbxRemoveInc, Qt::LeftButton); // off: "Asking = HighBid + new Inc." comes back
    EXPECT_TRUE(pc().cbxReplaceInc2->isChecked());
    EXPECT_FALSE(pc().cbxRemoveInc->isChecked());
    EXPECT_TRUE(host.sent.isEmpty());

    // "Asking = HighBid + new Inc.": typed 25 sends high bid + 25.
    enter(pc().tfIncAmount, "25");
    EXPECT_EQ(host.sent, QStringList{".12|175.0|25.0"});
    // Clicking the lot's own increment in the list places an "On Site" floor bid at the asking.
    host.sent.clear();
    const int row25 = ring->htIncTable.value("25");
    pc().liIncrement->select(-1);
    QTest::mouseClick(pc().liIncrement, Qt::LeftButton, {},
                      QPoint(10, row25 * pc().liIncrement->getItemHeight() + 5));
    EXPECT_EQ(host.sent, QStringList{"]12|175.0|On Site|200.0|25.0|"});

    // "Replace,": sends the increment and switches itself off.
    host.sent.clear();
    QTest::mouseClick(pc().cbxReplaceInc, Qt::LeftButton);
    enter(pc().tfIncAmount, "50");
    EXPECT_EQ(host.sent, QStringList{"D12|50.0"});
    EXPECT_FALSE(pc().cbxReplaceInc->isChecked());
}

TEST_F(PanelRingTest, CtrlDeleteRemovesATypedIncrement)
{
    pc().tfIncAmount->setText("10");
    pc().tfIncAmount->setCursorPosition(0); // a word the field itself would delete on the press
    QTest::keyClick(pc().tfIncAmount, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(ring->htIncTable.contains("10"));
    EXPECT_TRUE(pc().tfIncAmount->text().isEmpty());
    pc().tfIncAmount->setText("33");
    QTest::keyClick(pc().tfIncAmount, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(
        host.popups,
        QStringList{"LCannot delete specified value from table of increments: 33 is not part of table."});
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelRingTest, RightReleasePressesSellThenNextElseTheButtonUnderTheMouse)
{
    lot12->highBid = "150";
    QTest::mousePress(ring->lblTitle, Qt::RightButton);
    EXPECT_TRUE(host.sent.isEmpty()); // the press itself does nothing
    QTest::mouseRelease(ring->lblTitle, Qt::RightButton);
    EXPECT_EQ(host.sent, QStringList{"812|150|B7|"});

    // SELL and Next disabled: a right release presses the button under the mouse, and only a button.
    host.sent.clear();
    lot12->highBid = "0.0";
    show(Opcodes::undoLotBid);
    ASSERT_FALSE(ring->btSell->isEnabled());
    ASSERT_FALSE(ring->btNext->isEnabled());
    QTest::mouseRelease(ring->tfReserveAmount, Qt::RightButton);
    QTest::mouseRelease(ring->lblTitle, Qt::RightButton);
    EXPECT_TRUE(host.sent.isEmpty());
    QTest::mouseRelease(ring->btPass, Qt::RightButton);
    EXPECT_EQ(host.sent, QStringList{"a12|0.0|B7|"});
    host.sent.clear();
    QTest::mouseRelease(ring->btOnSiteBid, Qt::RightButton);
    QTest::mouseRelease(pc().btSkipLot, Qt::RightButton);
    EXPECT_EQ(host.sent, QStringList({"H12|175.0|On Site|", "713"}));
    host.sent.clear();
    // The middle button presses the call button, or, while it is disabled, the button under the mouse.
    QTest::mouseRelease(ring->btPass, Qt::MiddleButton);
    EXPECT_EQ(host.sent, QStringList{QString(QChar(0x8A)) + QChar(0x85) + " "});
    ring->bt123->setEnabled(false);
    host.sent.clear();
    QTest::mouseRelease(ring->btPass, Qt::MiddleButton);
    EXPECT_EQ(host.sent, QStringList{"a12|0.0|B7|"});

    // Closed lot: the right release opens the next lot.
    host.sent.clear();
    lot12->status = "PASS";
    show(Opcodes::lotPASS);
    QTest::mouseRelease(ring->lblTitle, Qt::RightButton);
    EXPECT_EQ(host.sent, QStringList{"713"});
}

TEST_F(PanelRingTest, MiddleReleasePressesTheCallButtonOnlyWhenEnabled)
{
    int before = ring->actionMonitor().running();
    EXPECT_EQ(before, 0);
    lot12->status = "SOLD";
    show(Opcodes::lotSOLD);
    ASSERT_FALSE(ring->bt123->isEnabled());
    QTest::mouseRelease(ring->lblTitle, Qt::MiddleButton);
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelRingTest, ReserveQuantityAndStopBidsRequests)
{
    enter(ring->tfReserveAmount, "x1");
    EXPECT_EQ(host.popups, QStringList{"LInvalid Reserve amount: x1"});
    enter(ring->tfReserveAmount, "0");
    enter(ring->tfReserveAmount, "2,500");
    EXPECT_EQ(host.sent, QStringList({"E12|0.0", "E12|2500.0"}));

    host.sent.clear();
    host.popups.clear();
    enter(ring->tfQty, "0.5");
    EXPECT_EQ(host.popups, QStringList{"LInvalid Quantity: 0.5"});
    enter(ring->tfQty, "3");
    EXPECT_EQ(host.sent, QStringList{QString(QChar(Opcodes::updateQtyAndEach)) + "12|3.0|yes|"});

    host.sent.clear();
    QTest::mouseClick(pc().cbxStopBids, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{QString(QChar(Opcodes::stopBids)) + "true"});
    // The model's state wins at the next refresh.
    show(Opcodes::stopBids);
    EXPECT_FALSE(pc().cbxStopBids->isChecked());
}

TEST_F(PanelRingTest, QuantityWithDecimalsAllowsFractions)
{
    NbDecScope two(2);
    enter(ring->tfQty, "0.5");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_EQ(host.sent, QStringList{QString(QChar(Opcodes::updateQtyAndEach)) + "12|0.5|yes|"});
}

TEST_F(PanelRingTest, UndoAsksBeforeUndoingStatusOrBid)
{
    QTest::mouseClick(pc().btUndo, Qt::LeftButton);
    EXPECT_EQ(host.popups,
              QStringList{"&12|150.0|B7|Are you sure you want to undo the highest bid (150 from B7) "
                          "for lot 12?|"});
    lot12->status = "SOLD";
    show(Opcodes::lotSOLD);
    QTest::mouseClick(pc().btUndoPlus, Qt::LeftButton);
    EXPECT_EQ(host.popups.last(), "/12|Are you sure you want to undo the 'SOLD' status of lot 12?|");
    QTest::mouseClick(pc().btEdit, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{":12"});
}

TEST_F(PanelRingTest, CallButtonFollowsTheServerEchoes)
{
    ring->setStateButton123(Opcodes::onceMess);
    EXPECT_EQ(ring->bt123->text(), "Twice");
    EXPECT_EQ(pc().bt123Plus->text(), "Twice");
    ring->setStateButton123(Opcodes::twiceMess);
    EXPECT_EQ(ring->bt123->text(), "Last");
    ring->setStateButton123(Opcodes::noRegretMess);
    EXPECT_EQ(ring->bt123->text(), "Once");
    EXPECT_FALSE(ring->bt123->isEnabled());
    show(Opcodes::highBidUpdate);
    EXPECT_TRUE(ring->bt123->isEnabled());
}

TEST_F(PanelRingTest, TimeLeftPositions)
{
    ring->positionTimeLeft(2);
    EXPECT_TRUE(ring->lblTimeLeftText->isVisible());
    EXPECT_GT(ring->lblTimeLeft->x(), ring->liHighBidders->x() + ring->liHighBidders->width() - 1);
    ring->positionTimeLeft(1);
    EXPECT_FALSE(ring->lblTimeLeftText->isVisible());
    EXPECT_TRUE(ring->lblTimeLeftText->text().isEmpty());
}

TEST_F(PanelRingTest, NoCurrentLotChangesNothing)
{
    const QString before = ring->lblNbBidders->text();
    host.model.nbBiddersAll = 42;
    host.model.currLotIdx = -1;
    show(Opcodes::auctionState);
    EXPECT_EQ(ring->lblNbBidders->text(), before);
    host.open("12");
    show(Opcodes::bidderIn);
    EXPECT_EQ(ring->lblNbBidders->text(), "42 (0)");
}

TEST_F(PanelRingTest, InternetBidsFlashRedThenGreenOnSiteResets)
{
    auto strip = [this] { return ring->lblBidAlert->palette().color(QPalette::Window).rgb(); };
    const QRgb red = QColor(Qt::red).rgb();
    const QRgb green = QColor(Qt::green).rgb();
    host.addInternetBidder("alice");
    host.addBid(*lot12, "150.0", "7"); // an on-site buyer number
    show(Opcodes::startSellingOneLot);
    EXPECT_EQ(strip(), host.colorMainBG().rgb());
    host.addBid(*lot12, "200.0", "alice");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(strip(), red);
    host.addBid(*lot12, "225.0", "alice");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(strip(), green);
    host.addBid(*lot12, "250.0", "7");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(strip(), host.colorMainBG().rgb());
    EXPECT_EQ(ring->rect1Panel->palette().color(QPalette::Window).rgb(), host.colorMainBG().rgb());
}

TEST_F(PanelRingTest, QuantityChoiceLotWithItsWinnerStaysSellable)
{
    lot12->qty = "5.0";
    lot12->qtyChoice = "yes";
    lot12->winnerOfThisQtyChoice = "B7";
    show(Opcodes::setQtyChoiceWinner);
    // Closed for bids (the floor-bid box gives way to the winner's box) but not for the sale.
    EXPECT_TRUE(ring->rect2Panel->isVisible());
    EXPECT_FALSE(ring->rect1Panel->isVisible());
    EXPECT_EQ(ring->lblSoldOrPass->text(), "Please specify the qty for Winner B7: ");
    EXPECT_TRUE(ring->btSell->isEnabled());
    EXPECT_TRUE(ring->btPass->isEnabled());
    EXPECT_FALSE(ring->bt123->isEnabled());
    // Once sold, its status closes it.
    lot12->status = "SOLD";
    show(Opcodes::lotSoldQtyChoice);
    EXPECT_FALSE(ring->btSell->isEnabled());
    EXPECT_FALSE(ring->btPass->isEnabled());
}

TEST_F(PanelRingTest, TextFieldsHaveNoMenuOfTheirOwn)
{
    for (QLineEdit *f : ring->findChildren<QLineEdit *>())
        EXPECT_EQ(f->contextMenuPolicy(), Qt::NoContextMenu) << f->objectName().toStdString();
    // A right release over a text field presses SELL, never the field's own action.
    ring->tfReserveAmount->setText("999");
    lot12->highBid = "150";
    QTest::mouseRelease(ring->tfReserveAmount, Qt::RightButton);
    EXPECT_EQ(host.sent, QStringList{"812|150|B7|"});
    EXPECT_EQ(ring->tfReserveAmount->text(), "999");
}

TEST_F(PanelRingTest, GroupHeadListsAtMostFifteenImageNumbers)
{
    lot12->grLotNo = "12";
    lot12->grNbLots = 20;
    show(Opcodes::startSellingOneLot);
    ListSS *images = pc().liImages;
    ASSERT_EQ(images->countItems(), 16); // "G" then 1 to 15
    EXPECT_EQ(images->getItem(0), "G");
    EXPECT_EQ(images->getItem(15), "15");
    EXPECT_EQ(images->getSelectedIndex(), 0);
    EXPECT_EQ(pc().groupCaption, "Group of 20 lots");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelRingTest, PicturesOfTheLotOnSaleAndTheNextAreAskedForAndTheOthersDropped)
{
    QTemporaryDir dir;
    TestHttpServer web(dir.filePath("www"));
    ASSERT_TRUE(web.start());
    ImageRecorder window;
    ImgMgr mgr(&window, web.baseUrl(), dir.filePath("Small/"), dir.filePath("XLarge/"), 0);
    host.pictures = &mgr;
    host.pictureReceiver = &window;
    lot12->smallimage = "12.jpg";
    lot13->smallimage = "13.jpg";
    auto lot14 = host.addLot("14", "Rug");
    lot14->smallimage = "rug-1-2.jpg";
    host.lotsTabLot = "20";
    mgr.getImage(&window, "../lots/20.jpg", false, "20"); // the Lots tab's
    mgr.getImage(&window, "../lots/9.jpg", false, "9");   // an old one
    mgr.getImage(&window, "../logos/noimage.gif");
    show(Opcodes::startSellingOneLot);
    EXPECT_EQ(mgr.cachedNames(),
              (QStringList{"../logos/noimage.gif", "../lots/12.jpg", "../lots/13.jpg", "../lots/20.jpg"}));
    EXPECT_EQ(pc().pictureName, "../lots/12.jpg");

    // A lot with a set of pictures: the image list chooses which one the control panel shows.
    host.open("14");
    show(Opcodes::startSellingOneLot);
    EXPECT_FALSE(mgr.cachedNames().contains("../lots/12.jpg"));
    ASSERT_EQ(pc().liImages->countItems(), 2);
    EXPECT_EQ(pc().pictureName, "../lots/rug-1-2.jpg");
    pc().liImages->select(1);
    ring->action(pc().liImages, 1);
    EXPECT_EQ(pc().pictureName, "../lots/rug-2-2.jpg");
    EXPECT_TRUE(mgr.cachedNames().contains("../lots/rug-2-2.jpg"));
    // The other auctioneers and the bidders are told which picture is shown.
    EXPECT_EQ(host.sent,
              QStringList({QStringLiteral("W\u00BD14|1|"), QStringLiteral("M\u00BD14|rug-2-2.jpg|")}));
    web.stop();
}
