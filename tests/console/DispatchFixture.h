#pragma once

#include "../panels/RingFixture.h"
#include "AuctioneerAppletDispatch.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "TimedAuctionSettings.h"

#include <QStringList>
#include <QWidget>

// The main window stand-in for the dispatcher: the ring's host too, so that the ring's requests
// and the dispatcher's calls land in one record.
class FakeDispatchHost : public DispatchHost, public FakeRingHost
{
public:
    explicit FakeDispatchHost(bool useOffers = false) : FakeRingHost(useOffers) {}

    QStringList calls; // hooks called, in order, with their arguments
    QStringList logLines;
    QString name = QStringLiteral("auc1");
    bool creditLimit = false;
    bool zipped = false;
    PanelRing *panel = nullptr;

    Data &data() override { return model; }
    PanelRing *ring() override { return panel; }
    void popDialog(const QString &text) override { popups.append(text); }
    void log(const QString &line) override { logLines.append(line); }
    qint64 nowMs() const override { return now; }
    int robotBidder() const override { return robot; }
    bool useCreditLimit() const override { return creditLimit; }
    QString auctioneerName() const override { return name; }
    QString auctioneerPassword() const override { return QStringLiteral("secret"); }
    int serverBasePort() const override { return 9000; }
    bool isDemo() const override { return demo; }
    bool zipAuctionState() const override { return zipped; }
    void popDocument(const QString &page) override { calls.append("doc " + page); }
    void popDocumentWithPassword(const QString &page) override { calls.append("secret doc " + page); }

    void startCreditLimitConfirmation(const QString &lotNo, const QString &highBid, const QString &bidder,
                                      double purchases, qint64 limit,
                                      const std::shared_ptr<BidderData> &) override
    {
        calls.append(QStringLiteral("credit %1 %2 %3 %4 %5")
                         .arg(lotNo, highBid, bidder, QString::number(purchases), QString::number(limit)));
    }
    void showRing(bool on) override { calls.append(on ? "ring shown" : "ring hidden"); }
    void viewerOfferPlaced(const Lot &lot) override { calls.append("viewer offer " + lot.lotNo); }
    void bidderLoginSound() override { calls.append("bidder login sound"); }
    void showRightTab(RightTab tab) override
    {
        calls.append(tab == RightTab::Lots     ? "tab Lots"
                     : tab == RightTab::Groups ? "tab Groups"
                                               : "tab Settings");
    }
    void setStatusCountdown(qint64 ms, const QString &caption) override
    {
        calls.append("status countdown " + QString::number(ms) + " " + caption);
    }
    void showStatusPanel(bool on) override { calls.append(on ? "status shown" : "status hidden"); }
    void setStatusMessages(const QString &a, const QString &b) override
    {
        calls.append("status lines " + a + "|" + b);
    }
    void setStatusMessage(const QString &t) override { calls.append("status message " + t); }
    void setStatusNAO(const QString &caption, bool button, bool label) override
    {
        calls.append(QStringLiteral("NAO %1 %2 %3").arg(caption).arg(button).arg(label));
    }
    void bidderTotalsChanged(const QString &bidder) override { calls.append("totals " + bidder); }
    void setTimedAuctionBox(bool on) override { calls.append(on ? "timed box on" : "timed box off"); }
    void lotsTabStartSelling(int index, bool announcedByNext) override
    {
        calls.append(QStringLiteral("lots tab selling %1 %2").arg(index).arg(announcedByNext));
    }
    void closeSaleDialog() override { calls.append("close sale dialog"); }
    void lotsTabHighBids(const QList<int> &touched) override
    {
        QStringList rows;
        for (int k : touched)
            rows.append(QString::number(k));
        calls.append("lots tab bids " + rows.join(','));
    }
    std::function<void(const QString &)> imageFlusher() override
    {
        return [this](const QString &path) { calls.append("flush " + path); };
    }
    void removeAllBiddersFromPanels() override { calls.append("bidders removed"); }

    // Participants and messages.
    PanelUsers *usersPanel = nullptr;
    PanelUsers *users() override { return usersPanel; }
    bool writeToServer(const QString &request) override { return FakeRingHost::writeToServer(request); }
    void startMessageDialog(bool fromAuctioneer, const QString &title, const QString &fromUser,
                            const QString &realName, const QString &received,
                            const QString &previous) override
    {
        calls.append(QStringLiteral("dialog %1 [%2] [%3] [%4] [%5] [%6]")
                         .arg(fromAuctioneer)
                         .arg(title, fromUser, realName, received, previous));
    }

    bool has(const QString &call) const { return calls.contains(call); }
    int countPrefix(const QString &prefix) const
    {
        int n = 0;
        for (const QString &c : calls)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }
};
