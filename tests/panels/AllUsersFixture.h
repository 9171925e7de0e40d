#pragma once

#include "AllUsersHost.h"
#include "AppletAllUsersHost.h"
#include "BidderData.h"
#include "Data.h"
#include "PanelUsers.h"

#include <QStringList>

#include <memory>

// A main window stand-in for the All Users tab: records every request and every text for the auctioneer.
class FakeAllUsersHost : public AllUsersHost
{
public:
    FakeAllUsersHost() : model(true, true, true, false) { model.hasRegBidderList = true; }

    Data model;
    QStringList sent;
    QStringList popups;
    int statusDialogs = 0;
    bool credit = true;
    bool behalf = true;
    bool numeric = false;
    bool viewer = false;

    Data &data() override { return model; }
    bool writeToServer(const QString &message) override
    {
        sent.append(message);
        return true;
    }
    void popDialog(const QString &text) override { popups.append(text); }
    bool isViewerShown() const override { return viewer; }
    bool useCreditLimit() const override { return credit; }
    bool showBidOnBehalf() const override { return behalf; }
    bool isNumericBidder() const override { return numeric; }
    QString participantRow(const BidderData &record) const override
    {
        return PanelUsers::buildListItem(record);
    }
    void openBidderStatusDialog() override { ++statusDialogs; }
};

// A registered bidder's record in the server's 27-field form.
inline QString bidderRecord(const QString &name, const QString &status = QStringLiteral("A"),
                            const QString &limit = QStringLiteral("2147483647"),
                            const QString &total = QStringLiteral("0.0"), const QString &paddle = QString())
{
    QStringList f(27);
    f[0] = name;
    f[1] = QStringLiteral("pw-") + name;
    f[2] = name + QStringLiteral("@example.com");
    f[4] = QStringLiteral("First");
    f[5] = QStringLiteral("Last") + name;
    f[9] = QStringLiteral("ON");
    f[11] = QStringLiteral("CA");
    f[14] = QStringLiteral("VISA");
    f[16] = QStringLiteral("4111111111111111");
    f[22] = status;
    f[23] = total;
    f[24] = limit;
    f[26] = paddle;
    return f.join(QLatin1Char('|')) + QLatin1Char('|');
}
