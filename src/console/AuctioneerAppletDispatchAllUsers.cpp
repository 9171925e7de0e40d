// The dispatcher's arms for registered users, on-behalf bidders, bulk statuses, reports and the
// remote authentication switch.
#include "AuctioneerAppletDispatch.h"

#include "BidderData.h"
#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelAllUsers.h"
#include "PanelRing.h"
#include "Tokenizer.h"
#include "Utils.h"

namespace {

// The login name that opens a bidder record.
QString recordName(const QString &record)
{
    return Utils::trim(Tokenizer(record, Data::DL).nextToken().value_or(QString()));
}

constexpr qint64 SUGGESTION_INTERVAL_MS = 120000;

} // namespace

void AuctioneerAppletDispatch::allUsersInput(char16_t code, const QString &text)
{
    switch (code) {
    case Opcodes::addRegBidder:
        addRegBidder(text);
        break;
    case Opcodes::updateRegBidder:
        updateRegBidder(text);
        break;
    case Opcodes::changeBidderStatusBulk:
        bidderStatusBulk(text);
        break;
    case Opcodes::setApproveLoginsIfPending:
        approveLoginsIfPending(text);
        break;
    case Opcodes::bidderReport:
    case Opcodes::auctioneerReport:
    case Opcodes::biddersInfoReport:
        report(code, text);
        break;
    case Opcodes::setValueRemAuthEnabledIgnore:
        remAuthIgnore(text);
        break;
    case Opcodes::shouldSwitchToRemAuthEnabledIgnore:
        remAuthIgnoreSuggested(text);
        break;
    case Opcodes::addOnBehalf:
        addOnBehalf(text);
        break;
    case Opcodes::delOnBehalf:
        delOnBehalf(text);
        break;
    default:
        break;
    }
}

void AuctioneerAppletDispatch::addRegBidder(const QString &text)
{
    Data &d = host.data();
    // A bidder registered already is replaced by the model, not added: its row moves instead.
    const QString name = recordName(text);
    const Data::BidderPtr before = name.isEmpty() ? nullptr : d.getBidderData(name);
    const int oldPos = before ? int(d.vtRegBidders.indexOf(before)) : -1;
    const int idx = d.addRegBidder(text);
    if (idx < 0) {
        pop(QStringLiteral("LAn error occured while trying to add a new registered user."));
        return;
    }
    if (PanelAllUsers *panel = host.allUsers()) {
        if (oldPos >= 0)
            panel->replaceRegBidder(oldPos, idx);
        else
            panel->addRegBidder(idx);
        panel->displayRegUserCount();
    }
    if (oldPos >= 0)
        host.participantsBidderUpdated(idx);
}

void AuctioneerAppletDispatch::updateRegBidder(const QString &text)
{
    Data &d = host.data();
    const QString name = recordName(text);
    const Data::BidderPtr before = d.getBidderData(name);
    const QString statusBefore = before ? before->status : QString("");
    const int idx = d.updateRegBidder(text);
    if (idx < 0) {
        // Under remote authentication the server reports bidders the console need not know.
        if (!host.remAuthEnabled() || d.remAuthEnabledIgnore)
            pop(QStringLiteral("LAn error occured while trying to update data for registered user."));
        return;
    }
    const Data::BidderPtr now = d.getBidderData(name);
    if (now && now->status != statusBefore)
        offersOfBiddersChanged({now->biddername}, false);
    if (PanelAllUsers *panel = host.allUsers())
        panel->updateRegBidder(idx);
    host.participantsBidderUpdated(idx);
}

void AuctioneerAppletDispatch::bidderStatusBulk(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    f.nextToken();
    const QString note = f.nextToken().value_or(QString());
    const QString rest = f.restOfString().value_or(QString());
    QList<Data::BidderPtr> changed;
    changed.reserve(10);
    const QString result = d.changeBidderStatusBulk(rest, changed);
    if (!result.isEmpty())
        pop(QStringLiteral("L") + result);
    if (!note.isEmpty())
        pop(QStringLiteral("L") + note);
    QStringList names;
    PanelAllUsers *panel = host.allUsers();
    for (const Data::BidderPtr &b : std::as_const(changed)) {
        const Data::BidderPtr record = d.getBidderData(b->biddername);
        if (!record)
            continue;
        names.append(record->biddername);
        const int pos = int(d.vtRegBidders.indexOf(record));
        if (pos < 0)
            continue;
        if (panel)
            panel->updateRegBidder(pos);
        host.participantsBidderUpdated(pos);
    }
    offersOfBiddersChanged(names, true);
}

void AuctioneerAppletDispatch::offersOfBiddersChanged(const QStringList &bidders, bool lotsTabAlways)
{
    Data &d = host.data();
    if (d.inRange(d.currLotIdx)) {
        const Lot &lot = *d.vtLots.at(d.currLotIdx);
        bool hasOffer = false;
        for (const QString &b : bidders)
            hasOffer = hasOffer || lot.getOffer(b) != nullptr;
        PanelRing *ring = host.ring();
        if (hasOffer && ring)
            ring->populateOffersList(lot);
    }
    if (lotsTabAlways)
        host.lotsTabOffersChanged({});
    else if (!bidders.isEmpty())
        host.lotsTabOffersChanged(bidders);
}

void AuctioneerAppletDispatch::approveLoginsIfPending(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const std::optional<QString> approve = f.nextToken();
    const std::optional<QString> ifCC = f.nextToken();
    if (!approve || !ifCC) {
        pop(QStringLiteral("LError setting ApproveLoginsIfPending, received string is null."));
        return;
    }
    const bool on = Utils::sameText(Utils::trim(*approve), QStringLiteral("true"));
    d.isApproveFuturePending = on;
    d.isApproveFuturePendingIfCC = on && Utils::sameText(Utils::trim(*ifCC), QStringLiteral("true"));
}

void AuctioneerAppletDispatch::report(char16_t code, const QString &text)
{
    if (Utils::trim(text).isEmpty()) {
        const QString what = code == Opcodes::bidderReport       ? QStringLiteral("Bidder report")
                             : code == Opcodes::auctioneerReport ? QStringLiteral("Auctioneer report")
                                                                 : QStringLiteral("Bidders Info Report");
        pop(QStringLiteral("L") + what +
            QStringLiteral(": error in data received from server, no html file name received."));
        return;
    }
    if (text.startsWith(QLatin1Char('*'))) {
        pop(QStringLiteral("L") + text.mid(1));
        return;
    }
    host.popDocument(QStringLiteral("lots/") + text + QStringLiteral("?RESIZE"));
}

void AuctioneerAppletDispatch::remAuthIgnore(const QString &text)
{
    Data &d = host.data();
    if (!host.remAuthEnabled() || text.isEmpty())
        return;
    d.remAuthEnabledIgnore = Utils::sameText(Utils::trim(text), QStringLiteral("yes"));
    host.updatePanelAllUsersDisplay(Opcodes::setValueRemAuthEnabledIgnore);
    host.remAuthIgnoreChanged(d.remAuthEnabledIgnore);
}

void AuctioneerAppletDispatch::remAuthIgnoreSuggested(const QString &text)
{
    Data &d = host.data();
    if (!host.remAuthEnabled() || text.isEmpty())
        return;
    const qint64 now = host.nowMs();
    if (now - d.lastTimeMessShouldSwitchToRemAuthEnabledIgnore.load() <= SUGGESTION_INTERVAL_MS)
        return;
    d.lastTimeMessShouldSwitchToRemAuthEnabledIgnore = now;
    host.popDialog(QChar(Opcodes::shouldSwitchToRemAuthEnabledIgnore) + text);
}

void AuctioneerAppletDispatch::addOnBehalf(const QString &text)
{
    Data &d = host.data();
    if (Utils::trim(text).isEmpty()) {
        host.log(QStringLiteral("Opcodes.addOnBehalf: no bidder name received"));
        return;
    }
    // The model answers the position of a name it holds already: nothing is added then.
    const qsizetype before = d.vtOBBidders.size();
    const int idx = d.addBidderOB(text);
    if (idx < 0 || d.vtOBBidders.size() == before)
        return;
    if (PanelAllUsers *panel = host.allUsers())
        panel->addBidderOB(idx);
    if (PanelRing *ring = host.ring())
        ring->replaceBehalfComboBox();
}

void AuctioneerAppletDispatch::delOnBehalf(const QString &text)
{
    Data &d = host.data();
    const int idx = d.removeBidderOB(text);
    if (idx < 0)
        return;
    if (PanelAllUsers *panel = host.allUsers())
        panel->removeBidderOB(idx);
    if (PanelRing *ring = host.ring())
        ring->replaceBehalfComboBox();
}
