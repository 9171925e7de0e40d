#include "LotActionDialogThread.h"
#include "FakeDialogHost.h"

#include "ListM.h"
#include "Lot.h"
#include "Utils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QString E(const QString &n)
{
    return Utils::expandLotNo(n);
}

QString code(char16_t c)
{
    return QString(QChar(c));
}

// Lots 10 (alone), 20 and 21 (a group), 30 to 32 (a choice lot) and 40 (alone), stored expanded.
struct LotActionDialogTest : DialogTest
{
    QPointer<LotActionDialogThread> dialog;

    void SetUp() override
    {
        DialogTest::SetUp();
        LotActionDialogThread::showHowMany = 25;
        for (const char *no : {"10", "20", "21", "30", "31", "32", "40"})
            add(no);
        group({"20", "21"}, "");
        group({"30", "31", "32"}, "S");
    }
    void TearDown() override
    {
        delete dialog.data();
        DialogTest::TearDown();
    }
    std::shared_ptr<Lot> add(const QString &no)
    {
        auto lot = std::make_shared<Lot>();
        lot->lotNo = E(no);
        lot->title = "Thing " + no;
        host.model.hasLotList = true;
        host.model.vtLots.append(lot);
        host.model.htLots.insert(lot->lotNo.toUpper(), lot);
        return lot;
    }
    void group(const QStringList &nos, const QString &choiceType)
    {
        for (const QString &no : nos) {
            const Data::LotPtr lot = host.model.getLot(E(no));
            lot->grLotNo = E(nos.first());
            lot->grNbLots = int(nos.size());
            lot->grChoiceLotType = choiceType;
        }
    }
    void open(const QString &start = "10")
    {
        dialog = new LotActionDialogThread(host, E(start), "Actions on Lots");
        dialog->run();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < dialog->liLots->count(); ++i)
            out.append(dialog->liLots->item(i)->text().simplified().section(' ', -3, -3));
        return out;
    }
    void selectRows(const QList<int> &rowsToSelect)
    {
        for (int r : rowsToSelect)
            dialog->liLots->item(r)->setSelected(true); // as the auctioneer's clicks do
    }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QStringList sent() const { return host.calls.filter("writeToServer("); }
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
};

} // namespace

TEST_F(LotActionDialogTest, TheListStartsAtTheGroupHeadAndCountsTheSelection)
{
    open("21");
    EXPECT_FALSE(host.window->isEnabled());
    EXPECT_EQ(rows(), (QStringList{"20", "21", "30", "31", "32", "40"}));
    EXPECT_EQ(dialog->liLots->item(0)->text(), "G*                20 Thing 20");
    EXPECT_EQ(dialog->lblTotShownAndSelected->text(), "6 lot(s) in list, 0 selected");
    EXPECT_TRUE(dialog->btSelectAll->isEnabled());
    EXPECT_FALSE(dialog->btDeselectAll->isEnabled());
    QTest::mouseClick(dialog->btSelectAll, Qt::LeftButton);
    EXPECT_EQ(dialog->lblTotShownAndSelected->text(), "6 lot(s) in list, 6 selected");
    EXPECT_FALSE(dialog->btSelectAll->isEnabled());
    EXPECT_TRUE(dialog->btDeselectAll->isEnabled());

    const struct
    {
        QString from, show;
        QString popup; // "" = listed
        QStringList rows;
    } cases[] = {
        {"", "25", "LNo lot number specified.", {}},
        {"99", "25", "LInvalid lot number: 99", {}},
        {"10", "", "LNumber of lots to display is not specified.", {}},
        {"10", "0", "LInvalid value: 0. Must be 1 or more.", {}},
        {"31", "2", "", {"30", "31"}},
        {" 40 ", "2", "", {"40"}},
    };
    for (const auto &c : cases) {
        host.popups.clear();
        const QStringList before = rows();
        dialog->tfShowHowMany->setText(c.show);
        enter(dialog->tfFromLot, c.from);
        EXPECT_EQ(host.popups, c.popup.isEmpty() ? QStringList() : QStringList{c.popup})
            << c.from.toStdString();
        EXPECT_EQ(rows(), c.popup.isEmpty() ? c.rows : before) << c.from.toStdString();
    }
    EXPECT_EQ(LotActionDialogThread::showHowMany, 2); // kept for the next dialog
}

TEST_F(LotActionDialogTest, TheRequestNamesEachLotOrWholeGroupOnceWithItsStoredNumbers)
{
    open();
    const struct
    {
        QList<int> rows; // of 10, 20, 21, 30, 31, 32, 40
        QRadioButton *LotActionDialogThread::*action;
        bool all;
        QString lots;
    } cases[] = {
        {{1, 2, 6},
         &LotActionDialogThread::cbxDeleteBids,
         false,
         "DelBids|auc1|[GROUP]," + E("20") + "," + E("21") + "|" + E("40") + "|"},
        {{2},
         &LotActionDialogThread::cbxDeleteOffers,
         false,
         "DelOffers|auc1|[GROUP]," + E("20") + "," + E("21") + "|"},
        {{0, 4},
         &LotActionDialogThread::cbxStatus1,
         false,
         "StatusToPASS|auc1|" + E("10") + "|[CHOICE]," + E("30") + "," + E("31") + "," + E("32") + "|"},
        {{0}, &LotActionDialogThread::cbxDelete, true, "DelLots|auc1|[ALLLOTS]|"},
        {{}, &LotActionDialogThread::cbxStatus4, true, "StatusToSOLD|auc1|[ALLLOTS]|"},
        {{6}, &LotActionDialogThread::cbxStatus3, false, "StatusToBlank|auc1|" + E("40") + "|"},
        {{6}, &LotActionDialogThread::cbxStatus2, false, "StatusToREM|auc1|" + E("40") + "|"},
        {{6},
         &LotActionDialogThread::cbxDeleteBidsAndOffers,
         false,
         "DelBidsAndOffers|auc1|" + E("40") + "|"},
    };
    for (const auto &c : cases) {
        dialog->liLots->clearSelection();
        selectRows(c.rows);
        (dialog.data()->*c.action)->setChecked(true);
        dialog->cbxApplyToAllLots->setChecked(c.all);
        EXPECT_EQ(dialog->buildRequest(), code(0xAB) + c.lots);
    }
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(LotActionDialogTest, OkWithoutAnActionOrALotRefusesAndSendsNothing)
{
    open();
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(host.popups, QStringList{"LYou must select an action."});
    click(dialog->cbxDeleteBids);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(host.popups.last(), "LYou must select at least one lot from the list.");
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(ended());

    // A group that lost its lots on the way.
    host.model.getLot(E("21"))->grLotNo = E("99");
    selectRows({2});
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(host.popups.last(),
              "LError: Group or Choice lot starting at lot " + E("99") + " has less than 2 lots.");
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LotActionDialogTest, TheActionIsSentOnlyAfterTheAuctioneerSaysYes)
{
    open();
    selectRows({1, 6});
    click(dialog->cbxStatus1);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Confirm action");
    EXPECT_EQ(dialog->getConfirmActionText(), "Are you sure you want to apply action\n" + QString(20, ' ') +
                                                  "\"Change lot status to: PASS\"\nto the selected lot(s) ?");
    EXPECT_FALSE(dialog->isEnabled());

    // No: the dialog is back as it was.
    QTest::mouseClick(box->noButton, Qt::LeftButton);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(ended());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(host.window->isEnabled());

    // Yes: sent once, the dialog goes and the window is usable again.
    click(dialog->cbxDeleteBids);
    dialog->cbxApplyToAllLots->setChecked(true);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->wrappedLines().join(' ').contains("to ALL lots in this auction ?"));
    QTest::mouseClick(box->yesButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sent().isEmpty(); }, 10000));
    EXPECT_EQ(sent(), QStringList{"writeToServer(" + code(0xAB) + "DelBids|auc1|[ALLLOTS]|)"});
    EXPECT_TRUE(ended());
    EXPECT_TRUE(host.window->isEnabled());
}

TEST_F(LotActionDialogTest, ARequestTooLongForOneFrameIsRefusedBeforeTheQuestion)
{
    for (int n = 1000; n < 5000; ++n)
        add(QString::number(n));
    LotActionDialogThread::showHowMany = 5000;
    open();
    QTest::mouseClick(dialog->btSelectAll, Qt::LeftButton);
    click(dialog->cbxDeleteOffers);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(host.popups,
              QStringList{"LThe data to be sent to the server for this action is too large, please "
                          "select a smaller number of lots and try again."});
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_FALSE(ended()); // the auctioneer may choose fewer lots
}

TEST_F(LotActionDialogTest, CancelAndTheCloseBoxEndTheDialogWithoutAWord)
{
    open();
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_TRUE(ended());
    EXPECT_TRUE(host.window->isEnabled());
    open();
    dialog->close();
    EXPECT_TRUE(ended());
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_TRUE(sent().isEmpty());
}
