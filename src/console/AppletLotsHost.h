#pragma once

#include "LotsHost.h"

class AuctioneerApplet;

// The main window as the Lots tab sees it.
class AppletLotsHost : public LotsHost
{
public:
    explicit AppletLotsHost(AuctioneerApplet &app);

    Data &data() override;
    bool writeToServer(const QString &message) override;
    void popDialog(const QString &text) override;
    qint64 nowMs() const override;
    bool useOffers() const override;
    bool confirmDeleteOffer() const override;
    QColor colorMainBG() const override;
    QFont listFont() const override;
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    int serverBasePort() const override;
    ImgMgr *imgMgr() override;
    QObject *imageReceiver() override;
    void popDocument(const QString &relativeURL) override;
    void popDocumentWithPassword(const QString &relativeURL) override;
    void deleteOffer(const QString &data) override;
    void askYesNo(const QString &title, const QString &question, const QString &action,
                  const QString &data) override;
    void openLotActionDialog(const QString &startLotNo) override;
    QString bidderInformation(const QString &name) override;
    void showBidderInUsersPages(const QString &name, bool internetBidder) override;

private:
    AuctioneerApplet &app;
};
