#include "PS3.h"
#include "List2.h"
#include "Opcodes.h"
#include "SettingsFixture.h"
#include "Tabs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace {

struct ChatPageTest : SettingsFixture
{
    PS3 *page = nullptr;

    void SetUp() override
    {
        page = make().ps3;
        panel->tabStrip->showPanel(page);
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < page->liAucs->count(); ++i)
            out.append(page->liAucs->item(i)->text());
        return out;
    }
    void type(const QString &text)
    {
        page->tf2->setText(text);
        enter(page->tf2);
    }
};

QString chat(const QString &body)
{
    return QString(QChar(Opcodes::forwardToAuctioneer)) + QChar(Opcodes::chatMessage) + body;
}

} // namespace

TEST_F(ChatPageTest, IncomingTextShowsSenderAndMessage)
{
    page->messageIn("Ann|Hello");
    EXPECT_EQ(page->ta1->toPlainText(), "Ann:\nHello\n\n");
    page->messageIn("Bob|one|two");
    page->messageIn("Carl");
    EXPECT_EQ(page->ta1->toPlainText(), "Ann:\nHello\n\nBob:\none\n\nCarl:\n\n\n");
    click(page->btClear);
    EXPECT_EQ(page->ta1->toPlainText(), "");
}

TEST_F(ChatPageTest, QueuedTextsAppearInOrderOnceTheBoxIsUnticked)
{
    click(page->cbxQueueIncomingMessages);
    page->messageIn("Ann|first");
    page->messageIn("Bob|second");
    EXPECT_EQ(page->ta1->toPlainText(), "");
    EXPECT_EQ(page->vtQueue.size(), 2);
    click(page->cbxQueueIncomingMessages);
    EXPECT_EQ(page->ta1->toPlainText(), "Ann:\nfirst\n\nBob:\nsecond\n\n");
    EXPECT_TRUE(page->vtQueue.isEmpty());
    click(page->cbxQueueIncomingMessages);
    EXPECT_EQ(page->ta1->toPlainText(), "Ann:\nfirst\n\nBob:\nsecond\n\n") << "ticking again shows nothing";
    page->messageIn("Ann|third");
    EXPECT_EQ(page->vtQueue, QStringList{"Ann|third"});
}

TEST_F(ChatPageTest, OutgoingLine)
{
    type("   ");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(page->tf2->text(), "   ") << "blanks send nothing and stay";
    type("  Lot 12 next  ");
    EXPECT_EQ(host.sent, QStringList{chat("auc1|Lot 12 next")});
    EXPECT_EQ(page->tf2->text(), "");
    EXPECT_EQ(page->ta1->toPlainText(), "") << "the own line comes back from the server";

    type("a|b");
    EXPECT_EQ(host.sent.size(), 1) << "the receiver would cut the line at the first |";
    EXPECT_EQ(host.popups,
              QStringList{"LThe character | is not allowed in a chat message. Nothing was sent."});
    EXPECT_EQ(page->tf2->text(), "a|b");

    type(QString(30000, QChar(0x20AC))); // 90,000 bytes on the wire
    EXPECT_EQ(host.sent.size(), 1) << "too long for one frame";
    EXPECT_EQ(host.popups.size(), 2);
    EXPECT_EQ(page->tf2->text().size(), 30000);
}

TEST_F(ChatPageTest, LoggedInListAndPresence)
{
    page->initLoggedInAuctioneersList("anna,Anna Smith|ann,Ann Lee|averyveryverylongname1,Long|");
    EXPECT_EQ(rows(), (QStringList{"anna                   Anna Smith", "ann                    Ann Lee",
                                   "averyveryverylo        Long"}));
    page->initLoggedInAuctioneersList("ANN,Again|bob|");
    EXPECT_EQ(rows().size(), 4) << "a name already listed is skipped";
    EXPECT_EQ(rows().at(3), "bob                    ");

    // "ann" is its own row, not the beginning of "anna".
    page->auctioneerIsThere("x|ann|Ann Lee (room 2)");
    EXPECT_EQ(rows().at(0), "anna                   Anna Smith");
    EXPECT_EQ(rows().at(1), "ann             present Ann Lee (room 2)");
    page->auctioneerIsThere("x|averyveryverylongname1|Long");
    EXPECT_EQ(rows().at(2), "averyveryverylo present Long");
    EXPECT_EQ(rows().size(), 4);
    page->auctioneerIsThere("x|carl|");
    EXPECT_EQ(rows().at(4), "carl            present ");
    page->auctioneerIsThere("   ");
    page->auctioneerIsThere("x||shown");
    EXPECT_EQ(rows().size(), 5);

    EXPECT_EQ(page->indexInList(" ANNA "), 0);
    EXPECT_EQ(page->indexInList("an"), -1);
    EXPECT_EQ(page->indexInList(""), -1);
}

TEST_F(ChatPageTest, AnAuctioneerGoesOut)
{
    page->initLoggedInAuctioneersList("anna,Anna Smith|ann,Ann Lee|");
    page->auctioneerIsThere("x|anna|Anna S.");
    page->auctioneerOut("ann");
    page->auctioneerOut(" anna ");
    EXPECT_EQ(rows(), (QStringList{"anna            ABSENT  Anna S.", "ann             ABSENT  Ann Lee"}));
    EXPECT_TRUE(host.sounds.isEmpty());

    click(page->cbxSoundWhenAuctioneerOut);
    page->auctioneerOut("zed");
    page->auctioneerOut("");
    EXPECT_EQ(rows().size(), 2) << "an unknown name changes nothing in the list";
    EXPECT_EQ(host.sounds, (QStringList{"auctioneerout", "auctioneerout"}));
}

TEST_F(ChatPageTest, PeekEmptiesTheListAndAsks)
{
    page->initLoggedInAuctioneersList("anna,Anna|bob,Bob|");
    click(page->btPeekAuctioneers);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(host.sent, QStringList{QString(QChar(Opcodes::peekAuctioneers)) + "auc1"});
    page->auctioneerIsThere("auc1|bob|Bob");
    EXPECT_EQ(rows(), QStringList{"bob             present Bob"});
}

TEST_F(ChatPageTest, AddAuctioneersPageCarriesThePasswordOnlyThroughTheLocalPage)
{
    click(page->btAddAucs);
    EXPECT_TRUE(host.docs.isEmpty());
    ASSERT_EQ(host.passwordDocs.size(), 1);
    const QString doc = host.passwordDocs.first();
    ASSERT_TRUE(doc.startsWith("auctioneer/addaucs.htm?"));
    EXPECT_EQ(doc.mid(int(strlen("auctioneer/addaucs.htm?"))), "auc1%7Cpa%20ss%2B1%7C");
}
