#pragma once

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "IncMap.h"
#include "MsgPanel.h"
#include "PanelLogin.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <functional>
#include <memory>

// The real main window as the end-to-end tests and the live-sale benchmark set it up: plain Auction
// States, no echo or welcome reminders, pointed at a test auction server on this machine with the
// login form filled in for auc1. The caller presses Login.
//
// Header only: the testsupport library does not link the app library, the programs that use this do.
class LoginReadyApplet
{
public:
    std::unique_ptr<AuctioneerApplet> app;
    std::unique_ptr<AucUtils> env;

    // configure sets the window's page parameters before its panels are built.
    void open(int serverBasePort, const std::function<void(AuctioneerApplet &)> &configure = {})
    {
        app = std::make_unique<AuctioneerApplet>();
        env = std::make_unique<AucUtils>(app.get());
        app->resize(1024, 585);
        app->data = std::make_unique<Data>(true, true, true, false);
        app->incMap = std::make_shared<IncMap>();
        app->echoInterval = 0;
        app->remindWelcomeMessages = false;
        app->zipAuctionState = false;
        app->panelIntro = new MsgPanel(app.get(), "", true, 5, 30, 1014, 550);
        if (configure)
            configure(*app);
        app->doInit();
        app->panelLogin->settings.zipAuctionState = false;
        app->panelLogin->serverHost = QStringLiteral("127.0.0.1");
        app->panelLogin->serverBasePort = serverBasePort;
        app->show();
        app->panelLogin->tfLoginName->setText(QStringLiteral("auc1"));
        app->panelLogin->tfPassword->setText(QStringLiteral("secret1"));
    }
};
