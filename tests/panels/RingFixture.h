#pragma once

#include "Data.h"
#include "Lot.h"
#include "PanelRing.h"
#include "RingHost.h"
#include "Utils.h"

#include <QStringList>

#include <memory>

// A main window stand-in for the ring: records every request and every text for the
// auctioneer, with a clock the test sets.
class FakeRingHost : public RingHost
{
public:
    explicit FakeRingHost(bool useOffers = false) : model(true, true, useOffers, false) {}

    Data model;
    QStringList sent;
    QStringList popups;
    qint64 now = 1'000'000;
    int robot = 0;
    bool demo = false;

    Data &data() override { return model; }
    bool writeToServer(const QString &message) override
    {
        sent.append(message);
        return true;
    }
    void popDialog(const QString &text) override { popups.append(text); }
    void popWideMessageOK(const QString &text) override { popups.append(QStringLiteral("W") + text); }
    qint64 nowMs() const override { return now; }
    int robotBidder() const override { return robot; }
    bool isDemo() const override { return demo; }
    QString currency() const override { return QStringLiteral("USD"); }
    ImgMgr *imgMgr() override { return pictures; }
    QObject *imageReceiver() override { return pictureReceiver; }
    QString lotsTabSelectedLotNo() override { return lotsTabLot; }

    ImgMgr *pictures = nullptr; // none: the ring loads no picture
    QObject *pictureReceiver = nullptr;
    QString lotsTabLot;

    // The window's other hooks the ring calls, recorded in order with their arguments.
    QStringList ringCalls;
    bool confirmDelete = true;
    bool viewerShown = false;
    QStringList messages; // the Participants tab's canned messages
    int selectedMessage = -1;
    QString auctioneerName() const override { return QStringLiteral("auc1"); }
    QString auctioneerPassword() const override { return QStringLiteral("secret"); }
    bool confirmDeleteOffer() const override { return confirmDelete; }
    void deleteOffer(const QString &data) override { ringCalls.append("delete offer " + data); }
    void askYesNo(const QString &title, const QString &question, const QString &action,
                  const QString &data) override
    {
        ringCalls.append("ask [" + title + "] [" + question + "] " + action + " " + data);
    }
    QString bidderInformation(const QString &name) override { return "about " + name; }
    void showBidderInUsersTabs(const QString &name) override { ringCalls.append("show bidder " + name); }
    void showLotsTabOffers(bool on) override { ringCalls.append(on ? "lots offers on" : "lots offers off"); }
    bool showLotInLotsTab(const QString &lotNo) override
    {
        ringCalls.append("lots tab " + lotNo);
        return true;
    }
    QStringList messageRows() override { return messages; }
    int selectedMessageRow() override { return selectedMessage; }
    void selectMessageRow(int row) override { selectedMessage = row; }
    void startMessageDialog() override { ringCalls.append("message dialog"); }
    void startTimeLeftDialog() override { ringCalls.append("time left dialog"); }
    void playSound(const QString &name) override { ringCalls.append("sound " + name); }
    bool isViewerShown() const override { return viewerShown; }
    void refreshViewer() override { ringCalls.append("viewer"); }

    // Choice lots: the Groups tab as the ring asks it, and the confirmation of a sale held back.
    bool creditLimits = false;
    QString groupsHead;      // the head of the group the Groups tab lists
    QString groupsSelection; // its selected lots, "," between them
    bool useCreditLimit() const override { return creditLimits; }
    QString groupsTabHeadLotNo() override { return groupsHead; }
    void showGroupInGroupsTab(const QString &lotNo) override { ringCalls.append("groups show " + lotNo); }
    void showGroupsTab() override { ringCalls.append("groups tab"); }
    int groupsTabSelectedLotList(QString &buffer) override
    {
        buffer += groupsSelection;
        return groupsSelection.isEmpty() ? 0 : int(groupsSelection.split(QLatin1Char(',')).size());
    }
    void startCreditLimitConfirmation(const QString &lotNo, const QString &highBid, const QString &winner,
                                      double purchases, qint64 limit, const BidderData &record,
                                      const QString &sellRequest, const QString &undoRequest,
                                      bool isMultiBuyer, bool isQtyChoice) override
    {
        ringCalls.append(QStringLiteral("confirm %1 %2 %3 %4 %5 %6 [%7] [%8] %9 %10")
                             .arg(lotNo, highBid, winner, Utils::numberText(purchases),
                                  QString::number(limit), record.biddername, sellRequest, undoRequest)
                             .arg(isMultiBuyer)
                             .arg(isQtyChoice));
    }

    // Appends an open lot; returns it for further setting.
    std::shared_ptr<Lot> addLot(const QString &lotNo, const QString &title = QStringLiteral("Chair"))
    {
        auto lot = std::make_shared<Lot>();
        lot->lotNo = lotNo;
        lot->title = title;
        model.hasLotList = true;
        model.vtLots.append(lot);
        model.htLots.insert(lotNo.toUpper(), lot);
        return lot;
    }
    void addBid(Lot &lot, const QString &amount, const QString &bidder)
    {
        lot.vtBids.prepend(OneBid(lot.lotNo, amount, bidder));
        lot.highBid = amount;
        lot.highBidder = bidder;
    }
    void addInternetBidder(const QString &name, const QString &status = QStringLiteral("A"))
    {
        auto b = std::make_shared<BidderData>();
        b->biddername = name;
        b->password = name + QStringLiteral("-pw");
        b->status = status;
        model.vtRegBidders.append(b);
        model.htRegBidders.insert(name.toUpper(), b);
        model.hasRegBidderList = true;
    }
    void open(const QString &lotNo) { model.currLotIdx = model.getIndexForLot(lotNo); }
};

// Decimals are a process-wide setting: each ring test starts without decimals and leaves it so.
class NbDecScope
{
public:
    explicit NbDecScope(int n) : before(Utils::nbDec()) { Utils::setNbDecimals(n); }
    ~NbDecScope() { Utils::setNbDecimals(before); }

private:
    int before;
};
