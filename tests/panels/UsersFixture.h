#pragma once

#include "Data.h"
#include "UsersHost.h"

#include <QStringList>

#include <memory>

// A main window stand-in for the Participants tab: records every request, every text for the auctioneer,
// the ring's standard-message captions and the dialogs asked for. The model is its own, or one shared with
// a dispatcher's stand-in.
class FakeUsersHost : public UsersHost
{
public:
    FakeUsersHost() : own(std::make_unique<Data>(true, true, true, false)), model(*own) {}
    explicit FakeUsersHost(Data &shared) : model(shared) {}

    std::unique_ptr<Data> own;
    Data &model;
    QStringList sent;
    QStringList popups;
    QStringList standard; // captions given to the ring's standard-message button
    QStringList dialogs;  // "editor <title> <code>", "status <title> <names>"
    QString name = QStringLiteral("auc1");
    bool creditLimit = false;
    bool remAuth = false;
    bool nbpLabel = false;
    bool viewer = false;

    Data &data() override { return model; }
    bool writeToServer(const QString &request) override
    {
        sent.append(request);
        return true;
    }
    void popDialog(const QString &text) override { popups.append(text); }
    QString auctioneerName() const override { return name; }
    bool useCreditLimit() const override { return creditLimit; }
    bool remAuthEnabled() const override { return remAuth; }
    bool showNbPLabel() const override { return nbpLabel; }
    bool isViewerShown() const override { return viewer; }
    void setStandardMessage(const QString &text) override { standard.append(text); }
    void openMessagesEditor(const QString &title, char16_t opcode) override
    {
        dialogs.append(QStringLiteral("editor ") + title + QStringLiteral(" ") +
                       QString::number(int(opcode), 16));
    }
    void openBidderStatusDialog(const QStringList &loggedIn, const QString &title) override
    {
        dialogs.append(QStringLiteral("status ") + title + QStringLiteral(" ") +
                       loggedIn.join(QLatin1Char(',')));
    }

    // A registered bidder with the fields the tab shows; returns it for further setting.
    std::shared_ptr<BidderData> addRegistered(const QString &login,
                                              const QString &status = QStringLiteral("A"),
                                              const QString &last = QString(),
                                              const QString &first = QString())
    {
        auto b = std::make_shared<BidderData>();
        b->biddername = login;
        b->password = QStringLiteral("pw-") + login;
        b->status = status;
        b->lastName = last.isEmpty() ? login.toUpper() : last;
        b->firstName = first.isEmpty() ? QStringLiteral("Ann") : first;
        b->stateCode = QStringLiteral("NY");
        b->countryCode = QStringLiteral("US");
        b->email = login + QStringLiteral("@example.com");
        model.hasRegBidderList = true;
        model.vtRegBidders.append(b);
        model.htRegBidders.insert(login.toUpper(), b);
        return b;
    }
};
