#include "PanelAuctionList.h"
#include "AuctioneerApplet.h"
#include "MBox.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(PanelAuctionListTest, LayoutFillAndGo)
{
    AuctioneerApplet applet;
    applet.setGeometry(30, 10, 1024, 585);
    applet.auctionListData = {AuctionListData::parse("d[#]7[#]T[#]D[#]http://h/a/[#]demo"),
                              AuctionListData::parse("d[#]8[#]U[#]E[#]http://h/b/")};
    PanelAuctionList panel(&applet);
    EXPECT_EQ(panel.lblProgress->geometry(), QRect(20, 150, 984, 19));
    EXPECT_EQ(panel.liAuctions->geometry(), QRect(20, 220, 984, 200));
    EXPECT_EQ(panel.btGo->geometry(), QRect(480, 460, 64, 20));
    EXPECT_TRUE(panel.lblTitle->isHidden());
    EXPECT_TRUE(panel.liAuctions->isHidden());

    panel.fillAuctionList();
    EXPECT_EQ(panel.lblProgress->text(), "Select the Auction in the list below and click GO");
    EXPECT_EQ(panel.lblTitle->text(), "Event Number: Auction Title, Auction Date-Time, KVT Server base URL");
    ASSERT_EQ(panel.liAuctions->count(), 2);
    EXPECT_EQ(panel.liAuctions->item(0)->text(), "      7: T  D  http://h/a/  DEMO");
    EXPECT_FALSE(panel.btGo->isHidden());

    // Go without a selection tells the auctioneer and changes nothing.
    EXPECT_FALSE(panel.action());
    EXPECT_EQ(applet.serverBaseURL, "");
    MBox *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<MBox *>(w); b && b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->messageLabels().size(), 1);
    EXPECT_EQ(box->messageLabels().first()->text(), "No Auction selected in the list.");
    QTest::mouseClick(box->okButton, Qt::LeftButton);

    panel.liAuctions->setCurrentRow(1);
    EXPECT_TRUE(panel.action());
    EXPECT_EQ(applet.serverBaseURL, "http://h/b/");
    EXPECT_TRUE(panel.isHidden());
}

TEST(PanelAuctionListTest, ConfiguredUrlsInPlaceOfTheList)
{
    AuctioneerApplet applet;
    applet.setGeometry(30, 10, 1024, 585);
    PanelAuctionList panel(&applet);
    panel.fillAuctionList({"http://one/a/", "http://two/b/"});
    EXPECT_EQ(panel.lblTitle->text(), "Korvantis server base URLs");
    ASSERT_EQ(panel.liAuctions->count(), 2);
    panel.liAuctions->setCurrentRow(0);
    EXPECT_TRUE(panel.action());
    EXPECT_EQ(applet.serverBaseURL, "http://one/a/");
}
