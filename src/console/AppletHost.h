#pragma once

#include "DispatchHost.h"
#include "RingHost.h"

class AuctioneerApplet;

// The main window seen from the selling ring and from the dispatcher: their hosts' operations
// mapped onto the window's fields, panels and session.
class AppletHost : public RingHost, public DispatchHost
{
public:
    explicit AppletHost(AuctioneerApplet &app) : app(app) {}

    // Both hosts.
    Data &data() override;
    void popDialog(const QString &text) override;
    qint64 nowMs() const override;
    int robotBidder() const override;
    bool isDemo() const override;

    // The ring's host.
    bool writeToServer(const QString &message) override;
    void popWideMessageOK(const QString &text) override;
    bool showNbPLabel() const override;
    bool isViewerShown() const override;
    QString currency() const override;
    QColor colorMainBG() const override;
    QColor colorMainFG() const override;
    void playSound(const QString &name) override;

    // The dispatcher's host.
    PanelRing *ring() override;
    void log(const QString &line) override;
    bool useCreditLimit() const override;
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    int serverBasePort() const override;
    bool zipAuctionState() const override;
    void popDocument(const QString &page) override;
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
    void setCurrency(const QString &currency) override;
    void setRelayTimeLeft(qint64 ms) override;
    void showFinalDataMessage(const QString &text) override;

private:
    AuctioneerApplet &app;
};
