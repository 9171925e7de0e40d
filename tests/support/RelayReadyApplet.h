#pragma once

#include "BridgeAuc.h"
#include "LoginReadyApplet.h"
#include "RelayServerScript.h"
#include "SampleBidderPage.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

// The main window as a room's bridge, as the relay's end-to-end tests and benchmarks set it up: a web
// server holding the bidder page, a test auction server answering the relay's envelopes, and the
// relay (and its tunnel) started for BA[001] on free ports. The caller presses Login.
//
// Header only, like LoginReadyApplet.
class RelayReadyApplet : public LoginReadyApplet
{
public:
    QTemporaryDir dir;
    TestHttpServer web{dir.filePath(QStringLiteral("www"))};
    TestAuctionServer server;
    std::shared_ptr<RelayServerScript> script = std::make_shared<RelayServerScript>();

    // Empty when everything started, else what did not.
    QString openRelay(const QByteArray &auctionState)
    {
        if (!dir.isValid())
            return QStringLiteral("no temporary folder");
        if (!web.start() || !server.start())
            return QStringLiteral("the test servers did not start");
        web.putFile(QStringLiteral("bidder/index.htm"), sampleBidderPage().toUtf8());
        server.setAuctionState(auctionState);
        server.setRelayScript(script);

        open(server.basePort());
        env->bridgeAucServerIPStr = QStringLiteral("127.0.0.1");
        env->bridgeAucServerPort = 0;
        env->baLoginName = QStringLiteral("BA[001]");
        env->baPassword = QStringLiteral("bapass1");
        app->eventNo = QStringLiteral("EV1");
        app->panelLogin->settings.eventNo = QStringLiteral("EV1");
        app->panelLogin->settings.bridgeConfigured = true;
        app->panelLogin->tfLoginName->setText(QStringLiteral("BA[001]"));
        app->panelLogin->tfPassword->setText(QStringLiteral("bapass1"));
        BridgeAuc::Config c = app->bridgeAucConfig();
        c.remoteKVTIP = QStringLiteral("127.0.0.1");
        c.remoteKVTPort = server.basePort();
        c.serverBaseURL = web.baseUrl();
        c.bidderPageTarget = dir.filePath(QStringLiteral("bidder/index.htm"));
        return app->startBridgeAuc(c);
    }

    void closeRelay()
    {
        if (app)
            app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        web.stop();
    }
};
