#pragma once

#include "BidderData.h"
#include "Data.h"
#include "GroupsHost.h"
#include "Lot.h"

#include <QStringList>

#include <memory>

// A main window stand-in for the Groups tab: records every request, every text for the auctioneer, the
// questions asked and what the ring's choice label was given. The model is its own, or one shared with a
// dispatcher's stand-in.
class FakeGroupsHost : public GroupsHost
{
public:
    FakeGroupsHost() : own(std::make_unique<Data>(true, true, true, false)), model(*own) {}
    explicit FakeGroupsHost(Data &shared) : model(shared) {}

    std::unique_ptr<Data> own;
    Data &model;
    QStringList sent;
    QStringList popups;
    QStringList questions;  // "title|question|action|data"
    QStringList unMemorize; // heads asked about
    QStringList ringTexts;  // "text|colour name"
    QList<int> chosen;      // counts told to the sale dialog
    int messageDialogs = 0;
    QString lotsTabLot;
    int nbLotsToShow = 25;

    Data &data() override { return model; }
    bool writeToServer(const QString &message) override
    {
        sent.append(message);
        return true;
    }
    void popDialog(const QString &text) override { popups.append(text); }
    int groupNbLotsToShow() const override { return nbLotsToShow; }
    QString lotsTabSelectedLotNo() override { return lotsTabLot; }
    void askYesNo(const QString &title, const QString &question, const QString &action,
                  const QString &data) override
    {
        questions.append(title + "|" + question + "|" + action + "|" + data);
    }
    void confirmUnMemorizeGroup(const QString &lotNo) override { unMemorize.append(lotNo); }
    void openMessageDialog() override { ++messageDialogs; }
    void setRingChoicesText(const QString &text, const QColor &background) override
    {
        ringTexts.append(text + "|" + background.name());
    }
    void winnerHasChosen(int count) override { chosen.append(count); }

    // Appends an open lot (asking 100 by 10); returns it for further setting.
    std::shared_ptr<Lot> addLot(const QString &lotNo, const QString &title = QStringLiteral("Chair"))
    {
        auto lot = std::make_shared<Lot>();
        lot->lotNo = lotNo;
        lot->title = title;
        lot->asking = QStringLiteral("100.0");
        lot->askingInc = QStringLiteral("10.0");
        model.hasLotList = true;
        model.vtLots.append(lot);
        model.htLots.insert(lotNo.toUpper(), lot);
        return lot;
    }
    // Makes these lots one group headed by the first.
    void group(const QList<std::shared_ptr<Lot>> &lots, const QString &choiceType = QString(),
               int minimum = 1)
    {
        for (const auto &lot : lots) {
            lot->grLotNo = lots.first()->lotNo;
            lot->grNbLots = int(lots.size());
            lot->grChoiceLotType = choiceType;
            lot->grMinNbLotsToSelect = minimum;
        }
    }
    // Records these lots as a memorized group or set of the given type, headed by the first.
    void memorize(const QString &type, const QList<std::shared_ptr<Lot>> &lots)
    {
        auto members = std::make_shared<QStringList>(QStringList{type});
        for (const auto &lot : lots) {
            lot->typeOfGroupOrSetFile = type;
            lot->headLotNoGroupOrSet = lots.first()->lotNo;
            lot->nbLotsGroupOrSet = int(lots.size());
            members->append(lot->lotNo);
        }
        model.vtGroupOrSets.append(members);
        model.htGroupOrSets.insert(lots.first()->lotNo.toUpper(), members);
    }
    std::shared_ptr<BidderData> addRegistered(const QString &name, const QString &paddle = QString())
    {
        auto b = std::make_shared<BidderData>();
        b->biddername = name;
        b->status = QStringLiteral("A");
        b->paddleNumber = paddle;
        model.vtRegBidders.append(b);
        model.htRegBidders.insert(name.toUpper(), b);
        model.hasRegBidderList = true;
        return b;
    }
};
