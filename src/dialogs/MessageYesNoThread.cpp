#include "MessageYesNoThread.h"

#include "DialogHost.h"
#include "MBox.h"

MessageYesNoThread::MessageYesNoThread(DialogHost &host, const QString &title, const QString &question,
                                       const QString &actionIfYes, const QString &actionData)
    : host(&host), owner(host.dialogOwner()), title(title), question(question), actionIfYes(actionIfYes),
      actionData(actionData)
{}

void MessageYesNoThread::start() const
{
    if (!owner)
        return;
    const MessageYesNoThread copy = *this;
    QMetaObject::invokeMethod(
        owner, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageYesNoThread::run() const
{
    DialogHost *h = liveHost();
    if (!h || h->isViewerShown())
        return;
    auto *box = new MBox(nullptr, MBox::YESNO, 350, 300, 400, title, QString(), question, true,
                         MBox::defaultFont(), true, true);
    h->setWindowEnabled(false);
    const MessageYesNoThread copy = *this;
    box->open([copy](MBox &b) {
        if (DialogHost *live = copy.liveHost())
            live->setWindowEnabled(true);
        copy.answered(b.getButton());
    });
}

void MessageYesNoThread::answered(int button) const
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    auto is = [this](const char *word) {
        return actionIfYes.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (button != MBox::BYES) {
        if (is("disableGuestLogin"))
            h->uncheckDisableGuestLogin();
        return;
    }
    if (is("forwardToAllBidders"))
        h->forwardToAllBidders(actionData);
    else if (is("undoLotStatus"))
        h->undoLotStatus(actionData);
    else if (is("undoLotBid"))
        h->undoLotBid(actionData);
    else if (is("deleteOffer"))
        h->deleteOffer(actionData);
    else if (is("genAllHtml"))
        h->genAllHtml();
    else if (is("logoutAllGuestBidders"))
        h->logoutAllGuestBidders(actionData);
    else if (is("disableGuestLogin"))
        h->disableGuestLogin(actionData);
    else if (is("endAuction"))
        h->endAuction();
    else if (is("downloadGavelstand"))
        h->openDownloadPage();
    else if (is("unMemorizeGroup") || is("changeBidderStatus") || is("placeBidLeft"))
        h->writeToServer(actionData);
    else if (is("CloseSellSamePriceDialog"))
        h->closeSellSamePriceDialog();
}
