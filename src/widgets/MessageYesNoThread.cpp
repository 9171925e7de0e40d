#include "MessageYesNoThread.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "MBox.h"
#include "PanelLogin.h"

MessageYesNoThread::MessageYesNoThread(AuctioneerApplet *app, const QString &title, const QString &question,
                                       const QString &actionIfYes, const QString &actionData)
    : app(app), title(title), question(question), actionIfYes(actionIfYes), actionData(actionData)
{}

void MessageYesNoThread::start() const
{
    if (!app)
        return;
    const MessageYesNoThread copy = *this;
    QMetaObject::invokeMethod(
        app, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageYesNoThread::run() const
{
    if (!app || app->panelAuctionViewerShown())
        return;
    auto *box = new MBox(nullptr, MBox::YESNO, 350, 300, 400, title, QString(), question, true,
                         MBox::defaultFont(), true, true);
    app->setEnabled(false);
    const MessageYesNoThread copy = *this;
    box->open([copy](MBox &b) {
        if (copy.app)
            copy.app->setEnabled(true);
        copy.answered(b.getButton());
    });
}

void MessageYesNoThread::answered(int button) const
{
    if (!app)
        return;
    auto is = [this](const char *word) {
        return actionIfYes.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (button != MBox::BYES) {
        if (is("disableGuestLogin"))
            app->uncheckDisableGuestLogin();
        return;
    }
    if (is("forwardToAllBidders"))
        app->forwardToAllBidders(actionData);
    else if (is("undoLotStatus"))
        app->undoLotStatus(actionData);
    else if (is("undoLotBid"))
        app->undoLotBid(actionData);
    else if (is("deleteOffer"))
        app->deleteOffer(actionData);
    else if (is("genAllHtml"))
        app->genAllHtml();
    else if (is("logoutAllGuestBidders"))
        app->logoutAllGuestBidders(actionData);
    else if (is("disableGuestLogin"))
        app->disableGuestLogin(actionData);
    else if (is("endAuction"))
        app->endAuction();
    else if (is("downloadGavelstand"))
        app->openDownloadPage();
    else if (is("unMemorizeGroup") || is("changeBidderStatus")) {
        if (app->panelLogin)
            app->panelLogin->writeToServer(actionData);
    } else if (is("CloseSellSamePriceDialog"))
        app->closeSellSamePriceDialog();
}
