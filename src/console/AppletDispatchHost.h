#pragma once

#include "DispatchHost.h"

class AuctioneerApplet;

// The main window as the dispatcher sees it: forwards each hook to the window's panels, which exist once
// the window is built; hooks of panels not built yet do nothing.
class AppletDispatchHost : public DispatchHost
{
public:
    explicit AppletDispatchHost(AuctioneerApplet &app);

    Data &data() override;
    PanelRing *ring() override;
    void popDialog(const QString &text) override;
    void log(const QString &line) override;
    qint64 nowMs() const override;
    int robotBidder() const override;
    bool useCreditLimit() const override;
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    int serverBasePort() const override;
    bool isDemo() const override;
    bool zipAuctionState() const override;
    void popDocument(const QString &page) override;
    std::unique_ptr<FrameInput> readZippedAuctionState(FrameInput &input, const QString &header,
                                                       QString *error) override;
    void postIntro(const QString &first, const QString &second) override;

    void hideIntroAndLogin() override;
    void showRing(bool on) override;
    void showRightTab(RightTab tab) override;
    void enableWindow() override;

    void setStatusCountdown(qint64 ms, const QString &caption) override;
    void showStatusPanel(bool on) override;
    void setStatusMessages(const QString &first, const QString &second) override;
    void setStatusMessage(const QString &text) override;
    void showStatusImage(bool on) override;
    void setStatusNAO(const QString &caption, bool buttonShown, bool labelShown) override;
    void showStatusTimeLeftButton(bool on) override;
    void showFinalDataMessage(const QString &text) override;

    // Settings panel.
    bool writeToServer(const QString &message) override;
    PanelSettings *settingsPanel() override;
    void redisplayTabs() override;
    void setCurrency(const QString &currency) override;
    void setTimedAuctionBox(bool on) override;

private:
    AuctioneerApplet &app;
};
