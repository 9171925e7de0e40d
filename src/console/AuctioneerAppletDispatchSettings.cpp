// The dispatcher's arms for the auctioneers, chat, audio and video links, settings, currencies and the
// increment table.
#include "AuctioneerAppletDispatch.h"

#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "IncMap.h"
#include "Opcodes.h"
#include "PS1.h"
#include "PS2.h"
#include "PS3.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "Tokenizer.h"
#include "Utils.h"

void AuctioneerAppletDispatch::settingsMessage(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelSettings *panel = host.settingsPanel();
    switch (code) {
    case Opcodes::updateAuctioneersList:
        auctioneersList(text);
        break;
    case Opcodes::peekAuctioneers:
        // Another console asks who is there: this one answers at once.
        host.writeToServer(QChar(Opcodes::auctioneerIsThere) + text + Data::DL + host.auctioneerName());
        break;
    case Opcodes::auctioneerIsThere:
        if (panel)
            panel->ps3->auctioneerIsThere(text);
        break;
    case Opcodes::loggedInAuctioneerList:
        if (panel)
            panel->ps3->initLoggedInAuctioneersList(text);
        break;
    case Opcodes::chatMessage:
        if (panel)
            panel->ps3->messageIn(text);
        break;
    case Opcodes::setLiveAudioLinkNo:
        d.setLiveAudioLinkNo(text);
        if (panel)
            panel->ps1->setLiveAudioLinkNo();
        break;
    case Opcodes::setLiveVideoLinkNo:
        d.setLiveVideoLinkNo(text);
        if (panel)
            panel->ps1->setLiveVideoLinkNo();
        break;
    case Opcodes::setAutoPlayAudioVideo:
        d.setAutoPlayAudioVideo(text);
        if (panel)
            panel->ps1->setAutoPlayAudioVideo();
        break;
    case Opcodes::setEnableAudioVideoForApprovedBidderOnly:
        d.setEnableAudioVideoForApprovedBidderOnly(text);
        if (panel)
            panel->ps1->setEnableAudioVideoForApprovedBidderOnly();
        break;
    case Opcodes::changeSettings:
        settingsChanged(text);
        break;
    case Opcodes::nextOP:
        nextOP(text);
        break;
    case Opcodes::setNewIncMap:
        newIncMap(text);
        break;
    default:
        break;
    }
}

void AuctioneerAppletDispatch::auctioneersList(const QString &text)
{
    Tokenizer fields(text, Data::DL);
    const QString notice = Utils::trim(fields.nextToken().value_or(QString()));
    const QString rest = fields.restOfString().value_or(QString());
    if (!notice.isEmpty() && notice.at(0) == QChar(Opcodes::auctioneerLogout))
        if (PanelSettings *panel = host.settingsPanel())
            panel->ps3->auctioneerOut(notice.mid(1));
    host.data().updateAuctioneersList(rest);
    if (PanelRing *ring = host.ring())
        ring->setSendMessageButtonState();
    host.setGroupsSendMessageButtonState();
}

void AuctioneerAppletDispatch::settingsChanged(const QString &text)
{
    Tokenizer fields(text, Data::DL);
    const QString changedBy = fields.nextToken().value_or(QString());
    const QString result = host.data().parseSettingsString(fields.restOfString().value_or(QString()));
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    if (PanelSettings *panel = host.settingsPanel())
        panel->ps2->displaySettings();
    if (Utils::sameText(changedBy, host.auctioneerName()))
        pop(QStringLiteral("LSettings updated"));
}

void AuctioneerAppletDispatch::nextOP(const QString &text)
{
    if (text.isEmpty())
        return;
    Data &d = host.data();
    const QChar sub = text.at(0);
    const QString value = text.mid(1);
    if (sub == QChar(Opcodes::changeUseIncMap)) {
        if (!Utils::sameText(value, QStringLiteral("yes")) && !Utils::sameText(value, QStringLiteral("no"))) {
            pop(QStringLiteral(
                "LOpcodes.changeUseIncMap received from server, invalid new value, must be yes or no."));
            return;
        }
        if (d.incMap)
            d.incMap->useIncMap = Utils::sameText(value, QStringLiteral("yes"));
        if (PanelRing *ring = host.ring())
            ring->displayCurrentLot(Opcodes::nextOP, Opcodes::changeUseIncMap);
        host.lotsTabChanged(Opcodes::nextOP, nullptr, -1);
        return;
    }
    if (sub != QChar(Opcodes::currenciesUpdate))
        return;
    Tokenizer fields(value, Data::DL);
    const QString changedBy = fields.nextToken().value_or(QString());
    QList<double> rates;
    QStringList names;
    rates.reserve(10);
    names.reserve(10);
    const QString result =
        Utils::getCurrenciesFromString(fields.restOfString().value_or(QString()), rates, names);
    if (!result.isEmpty()) {
        pop(QStringLiteral("LOpcodes.currenciesUpdate received from server. ") + result);
        return;
    }
    d.vtCurrencyVal = rates;
    d.vtCurrencyName = names;
    if (PanelSettings *panel = host.settingsPanel())
        panel->ps2->displaySettings();
    if (Utils::sameText(changedBy, host.auctioneerName()))
        pop(QStringLiteral("LCurrencies/Exchange Rates updated."));
}

void AuctioneerAppletDispatch::newIncMap(const QString &text)
{
    Data &d = host.data();
    if (!d.incMap)
        return;
    const QString result = d.incMap->readIncMapTmpStr(text, nullptr);
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    d.incMap->copyTmpToPermanent();
    // The ring's askings follow the new table at once, as when the table is switched on or off.
    if (PanelRing *ring = host.ring())
        ring->displayCurrentLot(Opcodes::nextOP, Opcodes::changeUseIncMap);
}

void AuctioneerAppletDispatch::settingsButtonsState()
{
    if (PanelSettings *panel = host.settingsPanel()) {
        panel->setButtonsState();
        panel->ps1->setButtonsState();
    }
}
