#pragma once

#include "ViewerHost.h"

class AuctioneerApplet;

// The main window as the auction viewer sees it.
class AppletViewerHost : public ViewerHost
{
public:
    explicit AppletViewerHost(AuctioneerApplet &app);

    Data &data() override;
    bool showNumbers() const override;
    bool fullScreenImage() const override;
    bool showBidderInfo() const override;
    bool slideShow() const override;
    qint64 slideShowIntervalMs() const override;
    double exchangeRate() const override;
    QString exchangeSymbol() const override;
    bool isNumericBidder() const override;

    QString ringClosedLotText() const override;
    QColor ringBidAlertColour() const override;
    int ringMouseOvers() const override;
    QStringList ringGroupRows() const override;
    QString ringGroupCaption() const override;
    int ringImageRow() const override;
    int lotsTabSelectedRow() const override;

    ImgMgr *imgMgr() override;
    QObject *imageReceiver() override;
    QString localBaseDir1() const override;
    QString localBaseDir2() const override;
    bool localImgNoFlush() const override;

private:
    AuctioneerApplet &app;
};
