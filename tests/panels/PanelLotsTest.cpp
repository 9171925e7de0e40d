#include "PanelLots.h"
#include "ImageRecorder.h"
#include "ImgMgr.h"
#include "IncMap.h"
#include "List3.h"
#include "LotsHost.h"
#include "Opcodes.h"
#include "RingFixture.h"
#include "TestHttpServer.h"
#include "TimedAuctionSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window as the Lots tab sees it: records requests, texts, pages and questions.
class FakeLotsHost : public LotsHost
{
public:
    FakeRingHost models; // the model and its lot helpers
    QStringList sent, popups, pages, secretPages, deleted, questions, shownBidders;
    bool confirmDelete = true;
    ImgMgr *mgr = nullptr;
    ImageRecorder window;

    Data &data() override { return models.model; }
    bool writeToServer(const QString &message) override
    {
        sent.append(message);
        return true;
    }
    void popDialog(const QString &text) override { popups.append(text); }
    qint64 nowMs() const override { return 1234; }
    bool confirmDeleteOffer() const override { return confirmDelete; }
    QString auctioneerName() const override { return QStringLiteral("auc1"); }
    QString auctioneerPassword() const override { return QStringLiteral("pw x+"); }
    int serverBasePort() const override { return 5000; }
    ImgMgr *imgMgr() override { return mgr; }
    QObject *imageReceiver() override { return &window; }
    void popDocument(const QString &page) override { pages.append(page); }
    void popDocumentWithPassword(const QString &page) override { secretPages.append(page); }
    void deleteOffer(const QString &data) override { deleted.append(data); }
    void askYesNo(const QString &title, const QString &question, const QString &action,
                  const QString &data) override
    {
        questions.append(title + "|" + question + "|" + action + "|" + data);
    }
    QString bidderInformation(const QString &name) override { return "info of " + name; }
    QStringList lotActionDialogs;
    void openLotActionDialog(const QString &startLotNo) override { lotActionDialogs.append(startLotNo); }
    void showBidderInUsersPages(const QString &name, bool internet) override
    {
        shownBidders.append(name + (internet ? " internet" : " other"));
    }
};

// The Lots tab on its page, over lots 11 (sold to B7), 12 (high bid 150 by B7), the group 20 to 22 and 30.
class PanelLotsTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeLotsHost host;
    QWidget window;
    std::unique_ptr<PanelLots> lots;
    std::shared_ptr<Lot> lot11, lot12, lot20, lot21, lot22, lot30;

    void SetUp() override
    {
        window.resize(1024, 585);
        FakeRingHost &m = host.models;
        m.model.currLotIdx = -1;
        m.model.incMap = std::make_shared<IncMap>();
        lot11 = m.addLot("11", "Desk");
        lot11->status = "SOLD";
        m.addBid(*lot11, "90.0", "B7");
        lot12 = m.addLot("12", "Oak chair");
        lot12->asking = "175.0";
        lot12->askingInc = "25.0";
        lot12->html = "lot12.htm";
        lot12->smallimage = " 12.jpg ";
        m.addBid(*lot12, "100.0", "alice");
        m.addBid(*lot12, "150.0", "B7");
        for (const auto &[lot, no] : {std::pair{&lot20, "20"}, {&lot21, "21"}, {&lot22, "22"}}) {
            *lot = m.addLot(no, "Spoon");
            (*lot)->grLotNo = "20";
            (*lot)->grNbLots = 3;
        }
        lot30 = m.addLot("30", "Lamp");
        lot30->smallimage = "lamp-1-3.jpg";
        lots = std::make_unique<PanelLots>(&window, host, 525, 50, 494, 530);
        window.show();
        lots->fillLotList(nullptr, nullptr);
        select(1);
    }
    void select(int row)
    {
        lots->liLots->select(row);
        lots->action(lots->liLots, row);
    }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

} // namespace

TEST_F(PanelLotsTest, RowsShowGroupStatusNumberAndTitle)
{
    auto row = [&](int i) { return lots->liLots->getItem(i); };
    EXPECT_EQ(row(0), "   SOLD           11 Desk");
    EXPECT_EQ(row(1), "                  12 Oak chair");
    EXPECT_EQ(row(2), "G*                20 Spoon");
    lot20->status = "PASS";
    lots->updateLotListItem(3); // a member: every row of its group is rewritten
    EXPECT_EQ(row(2), "G* PASS           20 Spoon");
    EXPECT_EQ(row(3), "G  PASS           21 Spoon");
    EXPECT_EQ(row(4), "G  PASS           22 Spoon");
    Lot odd;
    odd.lotNo = "0000000123456789012-[[000]]";
    odd.status = "(SOLD)x";
    odd.title = "Long";
    EXPECT_EQ(lots->buildListItem(odd), "   (SOLD) 1234567890 Long");
}

TEST_F(PanelLotsTest, FillingWritesItsProgressAndTheCount)
{
    QLabel status, progress;
    for (int k = 0; k < 1200; ++k)
        host.models.addLot(QString::number(100 + k));
    lots->fillLotList(&status, &progress);
    EXPECT_EQ(status.text(), "Installing lots...");
    EXPECT_EQ(progress.text(), "100%");
    EXPECT_EQ(lots->liLots->countItems(), 1206);
    EXPECT_EQ(lots->lblTotalLots->text(), "1,206 lots");
}

TEST_F(PanelLotsTest, AddedLotsKeepTheSelectionAndAnEmptyListSelectsTheFirst)
{
    auto lot = std::make_shared<Lot>();
    lot->lotNo = "10";
    lot->title = "Stool";
    ASSERT_TRUE(host.models.model.addLotInVector(lot));
    const int index = host.models.model.getIndexForLot("10");
    lots->addLot(index);
    EXPECT_EQ(lots->liLots->getItem(index).trimmed(), "10 Stool");
    EXPECT_EQ(lots->getSelectedLot(), lot12); // moved down with its row
    EXPECT_EQ(lots->lblTotalLots->text(), "7 lots");

    // A catalogue that starts empty shows its first lot.
    FakeLotsHost emptyHost;
    PanelLots empty(&window, emptyHost, 525, 50, 494, 530);
    empty.fillLotList(nullptr, nullptr);
    EXPECT_FALSE(empty.btSend2Ring->isEnabled());
    emptyHost.models.model.currLotIdx = -1;
    emptyHost.models.addLot("1", "First");
    empty.addLot(0);
    EXPECT_EQ(empty.liLots->getSelectedIndex(), 0);
    EXPECT_EQ(empty.lblLotNo->text(), "Lot 1");
    EXPECT_TRUE(empty.tfAskingAmount->isEnabled());
    EXPECT_TRUE(empty.btSend2Ring->isEnabled());
}

TEST_F(PanelLotsTest, DetailsOfTheSelectedLot)
{
    EXPECT_EQ(lots->lblLotNo->text(), "Lot 12");
    EXPECT_EQ(lots->lblTitle->text(), "Oak chair");
    EXPECT_EQ(lots->lblSoldOrPass->text(), "");
    EXPECT_EQ(lots->lblAskingAmount->text(), "175");
    EXPECT_EQ(lots->lblIncAmount->text(), "25");
    EXPECT_EQ(lots->lblReserveAmount->text(), "Reserve none");
    EXPECT_EQ(lots->lblReserveAmountInitial->text(), "(none)");
    ASSERT_EQ(lots->liHighBidders->countItems(), 2);
    EXPECT_EQ(lots->liHighBidders->getItem(0).simplified(), "150 B7");
    EXPECT_TRUE(lots->btSend2Ring->isEnabled());
    EXPECT_TRUE(lots->btUndo->isEnabled());
    EXPECT_TRUE(lots->btLotDetails->isEnabled());
    EXPECT_TRUE(lots->btLotAction->isEnabled());
    EXPECT_TRUE(host.sent.isEmpty()); // the program's selections send nothing
    click(lots->btLotAction);         // the bulk dialog starts at the selected lot
    EXPECT_EQ(host.lotActionDialogs, QStringList{"12"});

    lot12->qty = "3.0";
    lot12->estimation = "100-200";
    lot12->reserve = "1500.0";
    lot12->reserveIni = "1000.0";
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    EXPECT_EQ(lots->lblTitle->text(), "[Qty: 3] Oak chair  100-200");
    EXPECT_EQ(lots->lblReserveAmount->text(), "Reserve 1,500");
    EXPECT_EQ(lots->lblReserveAmount->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(lots->lblReserveAmountInitial->text(), "(1,000)");
    lot12->reserve = "100.0"; // below the high bid
    lots->displaySelectedLot(Opcodes::reserveUpdate, ' ');
    EXPECT_EQ(lots->lblReserveAmount->palette().color(QPalette::WindowText), QColor(Qt::red));

    lot12->status = "SOLD";
    lots->displaySelectedLot(Opcodes::lotSOLD, ' ');
    EXPECT_EQ(lots->lblSoldOrPass->text(), "Sold Each");
    EXPECT_FALSE(lots->btSend2Ring->isEnabled());
    EXPECT_TRUE(lots->tfAskingAmount->isHidden());

    select(3); // a group member shows its group's state
    lot20->status = "PASS";
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    EXPECT_EQ(lots->lblSoldOrPass->text(), "Pass");
    EXPECT_TRUE(lots->lblGroupIndicator->text().startsWith("Group of 3 lots: "));
    lot20->status.clear();
    for (const auto &l : {lot20, lot21, lot22})
        l->grChoiceLotType = "ANY";
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    EXPECT_TRUE(lots->lblGroupIndicator->text().startsWith("Choice of 3 lots: Up to "));
    EXPECT_TRUE(lots->tfAskingAmount->isHidden()); // members take no asking of their own
}

TEST_F(PanelLotsTest, TheLotOnTheRingLeavesItsAmountsToTheRing)
{
    host.models.open("12");
    lots->displaySelectedLot(Opcodes::startSellingOneLot, ' ');
    EXPECT_TRUE(lots->liHighBidders->isHidden());
    EXPECT_TRUE(lots->tfAskingAmount->isHidden());
    EXPECT_TRUE(lots->lblReserveAmount->isHidden());
    EXPECT_FALSE(lots->btSend2Ring->isEnabled()); // already there
    select(5);
    EXPECT_TRUE(lots->btSend2Ring->isEnabled());
    EXPECT_FALSE(lots->liHighBidders->isHidden());
    host.models.model.currLotIdx = -2; // the auction is over
    lots->setSend2RingState();
    EXPECT_FALSE(lots->btSend2Ring->isEnabled());
}

TEST_F(PanelLotsTest, SendToRingSendsTheLotOrItsGroupHead)
{
    click(lots->btSend2Ring);
    select(4);
    click(lots->btSend2Ring);
    EXPECT_EQ(host.sent, (QStringList{"712", "720"}));

    // A choice sale with its winner must be finished first.
    host.models.open("30");
    lot30->qtyChoice = "yes";
    lot30->qty = "5.0";
    lot30->winnerOfThisQtyChoice = "alice";
    host.sent.clear();
    click(lots->btSend2Ring);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(
        host.popups,
        QStringList{"LYou must first complete or Undo the current sale before starting this new sale."});
}

TEST_F(PanelLotsTest, AskingIncrementAndReserveRequests)
{
    const struct
    {
        QLineEdit *PanelLots::*field;
        QString typed;
        QString sent;
        QString popup;
    } cases[] = {
        {&PanelLots::tfAskingAmount, "150", "",
         "LAsking amount must be greater than current high bid for this lot."},
        {&PanelLots::tfAskingAmount, "0", "",
         "LInvalid Asking amount: 0.\nIt must be a valid non zero number."},
        {&PanelLots::tfAskingAmount, "x", "",
         "LInvalid Asking amount: x.\nIt must be a valid non zero number."},
        {&PanelLots::tfAskingAmount, "1,200", "C12|1200.0", ""},
        {&PanelLots::tfIncAmount, "25", "D12|25.0", ""},
        {&PanelLots::tfIncAmount, "-5", "",
         "LInvalid Increment amount: -5.\nIt must be a valid non zero number."},
        {&PanelLots::tfReserveAmount, "0", "E12|0.0", ""},
        {&PanelLots::tfReserveAmount, "-1", "", "LInvalid Reserve amount: -1"},
    };
    for (const auto &c : cases) {
        host.sent.clear();
        host.popups.clear();
        enter(lots.get()->*c.field, c.typed);
        EXPECT_EQ(host.sent, c.sent.isEmpty() ? QStringList{} : QStringList{c.sent}) << c.typed.toStdString();
        EXPECT_EQ(host.popups, c.popup.isEmpty() ? QStringList{} : QStringList{c.popup})
            << c.typed.toStdString();
        // A sent amount leaves the field; a refused one stays for correction.
        EXPECT_EQ((lots.get()->*c.field)->text().isEmpty(), !c.sent.isEmpty()) << c.typed.toStdString();
    }
}

TEST_F(PanelLotsTest, QuantityAndEach)
{
    lot12->qty = "4.0";
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    enter(lots->tfQty, "0.5");
    EXPECT_EQ(host.popups, QStringList{"LInvalid Quantity: 0.5"});
    EXPECT_TRUE(host.sent.isEmpty());

    // "Each" with an empty field sends the stored quantity text as it is.
    lots->tfQty->clear();
    click(lots->cbxPriceEach);
    EXPECT_EQ(host.sent, QStringList{QChar(Opcodes::updateQtyAndEach) + QString("12|4.0|no|")});

    NbDecScope two(2);
    host.sent.clear();
    lots->cbxPriceEach->setChecked(true);
    enter(lots->tfQty, "0.5");
    EXPECT_EQ(host.sent, QStringList{QChar(Opcodes::updateQtyAndEach) + QString("12|0.5|yes|")});
    EXPECT_TRUE(lots->tfQty->text().isEmpty());
}

TEST_F(PanelLotsTest, QuantityChoice)
{
    lot12->qty = "10.0";
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    ASSERT_FALSE(lots->cbxQtyChoice->isHidden());
    ASSERT_TRUE(lots->cbxQtyChoice->isEnabled()); // a lot that can become one may be ticked
    click(lots->cbxQtyChoice);
    const QString code(QChar(Opcodes::setQtyChoiceAndMinQty));
    EXPECT_EQ(host.sent, QStringList{code + "12|yes|1.0|"});

    lot12->qtyChoice = "yes";
    lot12->qtyChoiceMin = 2;
    lots->displaySelectedLot(Opcodes::setQtyChoiceAndMinQty, ' ');
    EXPECT_EQ(lots->lblQtyChoiceMin->text(), "2");
    host.sent.clear();
    enter(lots->tfQtyChoiceMin, "10"); // as much as the lot holds
    EXPECT_EQ(host.popups, QStringList{"LInvalid Quantity: 10"});
    enter(lots->tfQtyChoiceMin, "4");
    click(lots->cbxQtyChoice); // unticked: the minimum goes back to one
    EXPECT_EQ(host.sent, (QStringList{code + "12|yes|4.0|", code + "12|no|1.0|"}));

    // A quantity below the minimum is refused while Choice is on.
    host.popups.clear();
    host.sent.clear();
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    enter(lots->tfQty, "1");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.popups.value(0).startsWith("LWarning: the quantity you specified (1) is less than the "
                                                "Quantity Choice Min qty (2)."));

    host.models.model.timedAuctionSettings->isTimedAuction = true;
    lot12->qtyChoice = "no";
    lots->displaySelectedLot(Opcodes::auctionState, ' ');
    host.popups.clear();
    click(lots->cbxQtyChoice);
    EXPECT_FALSE(lots->cbxQtyChoice->isChecked());
    EXPECT_EQ(host.popups, QStringList{"LIn Timed Auction mode, you cannot define a Qty Choice Lot."});
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelLotsTest, UndoAsksAboutTheLotOrItsGroup)
{
    click(lots->btUndo);
    select(0);
    click(lots->btUndo);
    lot20->status = "SOLD";
    select(3);
    click(lots->btUndo);
    EXPECT_EQ(host.popups,
              (QStringList{
                  "&12|150.0|B7|Are you sure you want to undo the highest bid (150 from B7) for lot 12?|",
                  "/11|Are you sure you want to undo the 'SOLD' status of lot 11?|",
                  "/20|Are you sure you want to undo the 'SOLD' status of the group starting at lot 20?|"}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelLotsTest, NavigationShowLotNextAndImages)
{
    enter(lots->tfShowLot, "99");
    EXPECT_EQ(host.popups, QStringList{"LInvalid lot number: 0000000099-[[000]]"});
    select(5);
    click(lots->btNext); // the last row: nothing
    EXPECT_EQ(lots->liLots->getSelectedIndex(), 5);
    EXPECT_FALSE(lots->btNext->isEnabled());

    // The multi-image lot lists its pictures; "+" on the last wraps to the first.
    ASSERT_FALSE(lots->liImages->isHidden());
    ASSERT_EQ(lots->liImages->countItems(), 3);
    EXPECT_EQ(lots->pictureName(), "../lots/lamp-1-3.jpg");
    click(lots->btNextImage);
    EXPECT_EQ(lots->pictureName(), "../lots/lamp-2-3.jpg");
    click(lots->btNextImage);
    click(lots->btNextImage);
    EXPECT_EQ(lots->liImages->getSelectedIndex(), 0);
    select(1);
    EXPECT_TRUE(lots->liImages->isHidden());
    EXPECT_EQ(lots->pictureName(), "../lots/12.jpg"); // the name is trimmed

    // The server's lot numbers are in their expanded form, which the typed number is turned into.
    host.models.addLot("0000000040A[[000]]", "Clock");
    lots->fillLotList(nullptr, nullptr);
    host.popups.clear();
    enter(lots->tfShowLot, " 40a ");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_EQ(lots->lblLotNo->text(), "Lot 40A");
    EXPECT_TRUE(lots->tfShowLot->text().isEmpty());
}

TEST_F(PanelLotsTest, PagesForDetailsAddAndEdit)
{
    click(lots->btLotDetails);
    click(lots->btAddLot);
    click(lots->btEditLot);
    EXPECT_EQ(host.pages, QStringList{"lots/lot12.htm?RESIZE1234"});
    // The password goes only the way of the pages that carry it, its blank as %20, its "+" escaped.
    EXPECT_EQ(host.secretPages, QStringList{"auctioneer/addlots.htm?auc1%7Cpw%20x%2B%7C5000%7C"});
    EXPECT_EQ(host.sent, QStringList{":12"});
}

TEST_F(PanelLotsTest, OffersAndTheirKeys)
{
    FakeRingHost &m = host.models;
    m.addInternetBidder("alice");
    auto pending = std::make_shared<BidderData>();
    pending->biddername = "bob";
    pending->password = "bobpw";
    pending->status = "P";
    m.model.vtRegBidders.append(pending);
    m.model.htRegBidders.insert("BOB", pending);
    lot12->addOffer("alice", 120, 1, "yes", 1);
    lot12->addOffer("bob", 130, 1, "yes", 2);
    lots->displaySelectedLot(Opcodes::placeOffer, ' ');
    ASSERT_EQ(lots->liOffers->countItems(), 2);
    QStringList rows{lots->liOffers->getItem(0).simplified(), lots->liOffers->getItem(1).simplified()};
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"120 alice", "130 ~bob"}));

    QTest::keyClick(lots->liOffers, Qt::Key_Delete);
    EXPECT_EQ(host.popups, QStringList{"L\nYou must select an offer in the list before deleting it."});
    const int bobRow = lots->liOffers->getItem(0).contains("bob") ? 0 : 1;
    lots->liOffers->select(bobRow);
    QTest::keyClick(lots->liOffers, Qt::Key_Delete);
    EXPECT_EQ(host.popups.last(),
              "!12|bob|130.0|Are you sure you want to delete offer 130 from bob on lot 12 ?|");
    host.confirmDelete = false;
    QTest::keyClick(lots->liOffers, Qt::Key_Delete);
    EXPECT_EQ(host.deleted, QStringList{"12|bob|130.0|"});

    QTest::keyClick(lots->liOffers, Qt::Key_A);
    QTest::keyClick(lots->liOffers, Qt::Key_I);
    EXPECT_EQ(host.questions, QStringList{"Confirm status change for bidder bob|Approve the following bidder "
                                          "?\n\ninfo of bob|changeBidderStatus|ybob|bobpw|A|no|"});
    EXPECT_EQ(host.shownBidders, QStringList{"bob internet"});
    lots->liOffers->select(1 - bobRow);
    QTest::keyClick(lots->liOffers, Qt::Key_A); // alice is approved already
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.sent.isEmpty());

    // The selected bid's bidder is shown in the users pages.
    lots->liHighBidders->select(1);
    lots->action(lots->liHighBidders, 1);
    EXPECT_EQ(host.shownBidders.last(), "alice internet");
}

TEST_F(PanelLotsTest, HighBidBatchesAddTheNewBidsOfTheSelectedLot)
{
    host.models.addBid(*lot12, "175.0", "carol");
    host.models.addBid(*lot12, "200.0", "alice");
    lots->highBidsChanged({5, 1, 1});
    ASSERT_EQ(lots->liHighBidders->countItems(), 4);
    EXPECT_EQ(lots->liHighBidders->getItem(0).simplified(), "200 alice");
    EXPECT_EQ(lots->liHighBidders->getItem(1).simplified(), "175 carol");
    // A batch for other lots leaves the details as they are.
    host.models.addBid(*lot30, "5.0", "alice");
    host.models.addBid(*lot12, "225.0", "bob");
    lots->highBidsChanged({5});
    EXPECT_EQ(lots->liHighBidders->countItems(), 4);
}

TEST(PanelLotsPictures, SelectingALotAsksForItsPictureAndDropsThePreviousOne)
{
    NbDecScope decimals{0};
    QTemporaryDir dir;
    TestHttpServer web(dir.filePath("www"));
    ASSERT_TRUE(web.start());
    FakeLotsHost host;
    ImgMgr mgr(&host.window, web.baseUrl(), dir.filePath("Small/"), dir.filePath("XLarge/"), 0);
    host.mgr = &mgr;
    host.models.model.currLotIdx = -1;
    for (const char *no : {"1", "2", "3", "4"})
        host.models.addLot(no)->smallimage = QString(no) + ".jpg";
    host.models.model.vtLots.at(3)->smallimage = "default.jpg";
    QWidget window;
    PanelLots lots(&window, host, 0, 0, 494, 530);
    lots.fillLotList(nullptr, nullptr);
    for (int row : {0, 3, 1}) {
        lots.liLots->select(row);
        lots.displaySelectedLot(Opcodes::auctionState, ' ');
    }
    // Lot 1's picture went when lot 4 was chosen; lot 4's stays, its name ending with default.jpg.
    EXPECT_EQ(mgr.cachedNames(), (QStringList{"../lots/2.jpg", "../lots/default.jpg"}));
    host.models.open("3");
    lots.liLots->select(2);
    lots.displaySelectedLot(Opcodes::auctionState, ' ');
    lots.liLots->select(0);
    lots.displaySelectedLot(Opcodes::auctionState, ' ');
    // The lot on the ring keeps its picture.
    EXPECT_EQ(mgr.cachedNames(), (QStringList{"../lots/1.jpg", "../lots/3.jpg", "../lots/default.jpg"}));
    web.stop();
}
