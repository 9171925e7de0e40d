#pragma once

#include "SettingsHost.h"

class AuctioneerApplet;

// The main window as the settings panel sees it.
class AppletSettingsHost : public SettingsHost
{
public:
    explicit AppletSettingsHost(AuctioneerApplet &app);

    Data &data() override;
    bool writeToServer(const QString &message) override;
    void popDialog(const QString &text) override;
    void log(const QString &line) override;
    qint64 nowMs() const override;
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    int serverBasePort() const override;

    bool isApplication() const override;
    bool isDemo() const override;
    bool remAuthEnabled() const override;
    bool isNumericBidder() const override;
    bool allowVideoNumberSelection() const override;
    bool wideScreenSetUp() const override;
    bool isViewerShown() const override;
    QColor colorMainBG() const override;
    QColor colorMainFG() const override;

    void logout() override;
    void popDocument(const QString &page) override;
    void popPasswordDocument(const QString &page) override;
    void showLogFile() override;
    void repaintRingPictures() override;
    void editIncrementTable() override;
    void showMemoryInfo(const QString &title, const QString &text) override;
    void playSound(const QString &name) override;
    void toAuctionViewerMode() override;
    void preloadSmallImg() override;

private:
    AuctioneerApplet &app;
};
