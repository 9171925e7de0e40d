// The dispatcher's arms for the people of the auction and the texts sent to them: bidders logging in and
// out, guest logins, presence checks, bidders' answers, server texts, the canned and permanent messages
// and the messages between auctioneers.
#include "AuctioneerAppletDispatch.h"

#include "AuctioneerApplet.h"
#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "Opcodes.h"
#include "PanelUsers.h"
#include "Tokenizer.h"
#include "Utils.h"

namespace {

QString trimmedField(Tokenizer &f)
{
    const std::optional<QString> t = f.nextToken();
    return t ? Utils::trim(*t) : QString();
}

} // namespace

void AuctioneerAppletDispatch::usersMessageState()
{
    if (PanelUsers *users = host.users())
        users->setMessageState();
}

void AuctioneerAppletDispatch::participants(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelUsers *users = host.users();
    switch (code) {
    case Opcodes::bidderIn:
    case Opcodes::bidderOut:
        bidderInOut(code, text);
        break;
    case Opcodes::disableGuestLogin:
        guestLogin(true);
        break;
    case Opcodes::enableGuestLogin:
        guestLogin(false);
        break;
    case Opcodes::areYouPresent:
        host.writeToServer(QChar(Opcodes::userPresent) + text + host.auctioneerName() + Data::DL);
        break;
    case Opcodes::responseFromBidder:
        responseFromBidder(text);
        break;
    case Opcodes::messPlain:
        host.log(text);
        break;
    case Opcodes::messPop:
        if (AuctioneerApplet::okToPop(text))
            pop(QStringLiteral("L") + text);
        break;
    case Opcodes::addMess:
        addMess(text);
        break;
    case Opcodes::delMess:
        if (const int idx = d.delMess(text); idx >= 0 && users)
            users->delMess(idx);
        break;
    case Opcodes::replaceMessages:
        d.replaceMessages(text);
        if (users)
            users->fillMessList();
        break;
    case Opcodes::setBidderPermanentMessages:
        d.installBidderPermanentMessages(text);
        break;
    case Opcodes::messAuctioneerToAuctioneer:
        auctioneerMessage(text);
        break;
    default:
        break;
    }
}

void AuctioneerAppletDispatch::bidderInOut(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelUsers *users = host.users();
    Tokenizer f(text, Data::DL);
    const QString count = trimmedField(f);
    trimmedField(f);
    const QString names = trimmedField(f);
    const int n = Utils::getint(count);
    if (n < 0) {
        pop(QStringLiteral(
                "LAn error occured while receiving the auction data:\nNumber of bidders is invalid: ") +
            count);
        return;
    }
    d.nbBiddersAll = n;
    if (names.isEmpty()) {
        ringDisplay(code);
        return;
    }
    if (code == Opcodes::bidderIn) {
        const qsizetype before = d.vtBidders.size();
        const int idx = d.addBidder(names);
        if (idx < 0)
            return;
        host.bidderLoginSound();
        // A bidder already logged in keeps his one row: the model gives his place and inserts nothing.
        if (users && d.vtBidders.size() > before)
            users->addBidder(idx);
    } else {
        Tokenizer list(names, Data::DL2);
        while (const std::optional<QString> name = list.nextToken()) {
            const QString login = Utils::trim(*name);
            if (login.isEmpty())
                break;
            const int idx = d.removeBidder(login);
            if (idx >= 0 && users)
                users->removeBidder(idx);
        }
    }
    if (users) {
        users->displayUserCount();
        users->setMessageState();
    }
    ringDisplay(code);
    host.setGroupsSendMessageButtonState();
}

void AuctioneerAppletDispatch::guestLogin(bool disabled)
{
    // The model keeps what the server said, so that a later redisplay shows the box the same way.
    host.data().allowGuestLogin = !disabled;
    if (PanelUsers *users = host.users())
        users->setDisableGuestLoginChecked(disabled);
    host.popDialog(disabled ? QStringLiteral("LAs requested, All future Guest logins are disabled.")
                            : QStringLiteral("LAs requested, All future Guest logins are enabled."));
}

void AuctioneerAppletDispatch::responseFromBidder(const QString &text)
{
    Tokenizer f(text, Data::DL);
    const std::optional<QString> bidder = f.nextToken();
    const std::optional<QString> auctioneer = f.nextToken();
    const std::optional<QString> question = f.nextToken();
    const std::optional<QString> response = f.nextToken();
    if (!bidder || !auctioneer || !response ||
        !Utils::sameText(Utils::trim(*auctioneer), host.auctioneerName()))
        return;
    host.startMessageDialog(false, QStringLiteral("Response from bidder ") + *bidder, *bidder, QString(),
                            *response, Utils::trim(question.value_or(QString())));
}

void AuctioneerAppletDispatch::addMess(const QString &text)
{
    Data &d = host.data();
    const int idx = d.addMess(text);
    if (PanelUsers *users = host.users())
        users->addMess(idx);
    if (d.vtBidders.isEmpty()) {
        d.lastPlusMessageAdded.clear();
        return;
    }
    const QString t = Utils::trim(text);
    if (t.size() < 2 || !t.startsWith(QLatin1Char('+')) || t != d.lastPlusMessageAdded)
        return;
    d.lastPlusMessageAdded.clear();
    const QString m = t.mid(1);
    const QString question =
        QStringLiteral("\nThe message you just added is:\n") + m + QStringLiteral("\n\n") +
        QStringLiteral("It will be sent (as popup) to bidders when they login.") + QStringLiteral("\n\n") +
        QStringLiteral("Note that currently logged in bidders did not receive this message.") +
        QStringLiteral("\n") + QStringLiteral("Do you want to send them this message immediately?") +
        QStringLiteral("\n");
    host.popDialog(QStringLiteral("M") + question + Data::DL + m + Data::DL);
}

void AuctioneerAppletDispatch::auctioneerMessage(const QString &text)
{
    Tokenizer f(text, Data::DL);
    const QString need = trimmedField(f);
    const QString recipient = trimmedField(f);
    const QString earlier = trimmedField(f);
    const QString sender = trimmedField(f);
    const QString note = trimmedField(f);
    const QString message = trimmedField(f);
    const QString up = message.toUpper();
    if (up.endsWith(QLatin1String("POPCWH")) || up.endsWith(QLatin1String("POPCHOICEWINNERHELP")))
        return;
    const QString me = host.auctioneerName();
    if ((!recipient.isEmpty() && !Utils::sameText(recipient, me)) || Utils::sameText(sender, me))
        return;
    if (need != QLatin1String("noNeedResponse")) {
        host.startMessageDialog(true, QStringLiteral("Message"), sender, note, message, earlier);
        return;
    }
    const QString noteText = note.isEmpty() ? QString() : QStringLiteral(" (") + note + QStringLiteral(")");
    const QString shown =
        earlier.isEmpty()
            ? QStringLiteral("Message from auctioneer ") + sender + noteText + QStringLiteral(":\n") + message
            : QStringLiteral("You said this to auctioneer ") + sender + noteText + QStringLiteral(":\n") +
                  earlier + QStringLiteral("\n\n") + sender + QStringLiteral(" responded:\n") + message;
    host.popDialog(QChar(Opcodes::messAuctioneerToAuctioneer) + shown);
}
