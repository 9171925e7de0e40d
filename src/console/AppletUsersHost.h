#pragma once

#include "UsersHost.h"

class AuctioneerApplet;

// The main window as the Participants tab sees it.
class AppletUsersHost : public UsersHost
{
public:
    explicit AppletUsersHost(AuctioneerApplet &app);

    Data &data() override;
    bool writeToServer(const QString &request) override;
    void popDialog(const QString &text) override;
    QString auctioneerName() const override;
    bool useCreditLimit() const override;
    bool remAuthEnabled() const override;
    bool showNbPLabel() const override;
    bool isViewerShown() const override;
    QColor colorMainBG() const override;
    QColor colorMainFG() const override;
    void setStandardMessage(const QString &text) override;
    void openMessagesEditor(const QString &title, char16_t opcode) override;
    void openBidderStatusDialog(const QStringList &loggedIn, const QString &title) override;

private:
    AuctioneerApplet &app;
};
