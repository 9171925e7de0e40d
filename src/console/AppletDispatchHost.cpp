#include "AppletDispatchHost.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "BrowserControl.h"
#include "ByteArrayFrameInput.h"
#include "ConfirmSaleDialogThread.h"
#include "CountDownThread.h"
#include "Data.h"
#include "ImgMgr.h"
#include "ListSS.h"
#include "MessageDialogThread.h"
#include "MessageOkThread.h"
#include "MsgPanel.h"
#include "Opcodes.h"
#include "PS1.h"
#include "PS2.h"
#include "PanelAllUsers.h"
#include "PanelAuctionViewer.h"
#include "PanelGroups.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "PanelUsers.h"
#include "ReadZipAs.h"
#include "SellSamePriceDialogThread.h"
#include "SoundsKVT.h"
#include "Tabs.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

AppletDispatchHost::AppletDispatchHost(AuctioneerApplet &app) : app(app) {}

Data &AppletDispatchHost::data()
{
    return *app.data;
}

PanelRing *AppletDispatchHost::ring()
{
    return app.panelRing;
}

void AppletDispatchHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

void AppletDispatchHost::log(const QString &line)
{
    AucUtils::printLine(line);
}

qint64 AppletDispatchHost::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

int AppletDispatchHost::robotBidder() const
{
    return app.robotBidder;
}

bool AppletDispatchHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

QString AppletDispatchHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletDispatchHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

int AppletDispatchHost::serverBasePort() const
{
    return app.panelLogin ? app.panelLogin->serverBasePort : -1;
}

bool AppletDispatchHost::isDemo() const
{
    return app.isDemo;
}

bool AppletDispatchHost::zipAuctionState() const
{
    return app.zipAuctionState;
}

void AppletDispatchHost::popDocument(const QString &page)
{
    if (app.aucUtils)
        app.aucUtils->popDocument(page);
}

void AppletDispatchHost::popDocumentWithPassword(const QString &page)
{
    if (app.aucUtils)
        app.aucUtils->popDocumentWithPassword(page);
}

std::unique_ptr<FrameInput> AppletDispatchHost::readZippedAuctionState(FrameInput &input,
                                                                       const QString &header, QString *error)
{
    QString buffer;
    QPointer<AuctioneerApplet> owner(&app);
    auto status = [this](const QString &t) { postIntro(t, QString()); };
    auto progress = [this](const QString &t) { postIntro(QString(), t); };
    std::unique_ptr<ByteArrayFrameInput> in =
        ReadZipAs::readZippedAuctionState(input, header, status, progress, buffer);
    if (error)
        *error = buffer;
    return in;
}

void AppletDispatchHost::postIntro(const QString &first, const QString &second)
{
    // From the input thread: posted, never waited for.
    QPointer<MsgPanel> intro = app.panelIntro;
    QMetaObject::invokeMethod(
        &app,
        [intro, first, second] {
            if (!intro)
                return;
            if (!first.isNull()) {
                intro->lblMess1->setText(first);
                intro->lblMess1->show();
            }
            if (!second.isNull()) {
                intro->lblMess2->setText(second);
                intro->lblMess2->show();
            }
        },
        Qt::QueuedConnection);
}

void AppletDispatchHost::hideIntroAndLogin()
{
    app.hideIntro();
    if (app.panelLogin)
        app.panelLogin->hide();
}

void AppletDispatchHost::showRing(bool on)
{
    if (app.panelRing)
        app.panelRing->setVisible(on && !app.panelAuctionViewerShown());
}

void AppletDispatchHost::showRightTab(RightTab tab)
{
    if (!app.tabsRight)
        return;
    app.tabsRight->showPanel(tab == RightTab::Lots     ? static_cast<QWidget *>(app.panelLots)
                             : tab == RightTab::Groups ? static_cast<QWidget *>(app.panelGroups)
                                                       : static_cast<QWidget *>(app.panelSettings));
}

void AppletDispatchHost::enableWindow()
{
    app.setEnabled(true);
}

void AppletDispatchHost::setStatusCountdown(qint64 ms, const QString &caption)
{
    if (app.cdThreadPanel0)
        app.cdThreadPanel0->setTimeLeft(ms, caption);
}

void AppletDispatchHost::showStatusPanel(bool on)
{
    if (!app.panel0)
        return;
    if (on)
        app.panel0->showPanel();
    else
        app.panel0->hide();
}

void AppletDispatchHost::setStatusMessages(const QString &first, const QString &second)
{
    if (app.panel0)
        app.panel0->setMessages(first, second);
}

void AppletDispatchHost::setStatusMessage(const QString &text)
{
    if (app.panel0)
        app.panel0->setMessage(text);
}

void AppletDispatchHost::showStatusImage(bool on)
{
    if (app.panel0)
        app.panel0->showImage(on);
}

void AppletDispatchHost::setStatusNAO(const QString &caption, bool buttonShown, bool labelShown)
{
    if (!app.btPanel0NAO)
        return;
    if (!caption.isEmpty())
        app.btPanel0NAO->setText(caption);
    app.btPanel0NAO->setVisible(buttonShown);
    app.lblPanel0NAO->setVisible(labelShown);
}

void AppletDispatchHost::showStatusTimeLeftButton(bool on)
{
    if (app.btPanel0TimeLeft)
        app.btPanel0TimeLeft->setVisible(on);
}

void AppletDispatchHost::showFinalDataMessage(const QString &text)
{
    MessageOkThread(app.dialogHost(), QStringLiteral("Final Data Generation"), text, true, false, false,
                    false)
        .start();
}

void AppletDispatchHost::startCreditLimitConfirmation(const QString &lotNo, const QString &highBid,
                                                      const QString &bidder, double purchases, qint64 limit,
                                                      const std::shared_ptr<BidderData> &record)
{
    if (!record)
        return;
    // Built under the model lock from a copy of the record; shown once the dispatch has returned.
    auto *dialog = new ConfirmSaleDialogThread(app.dialogHost(), lotNo, highBid, bidder, purchases, limit,
                                               *record, QString(""), QString(""), false, false);
    dialog->start();
}

// ---- Participants and messages ----

PanelUsers *AppletDispatchHost::users()
{
    return app.panelUsers;
}

bool AppletDispatchHost::writeToServer(const QString &request)
{
    return app.panelLogin && app.panelLogin->writeToServer(request);
}

void AppletDispatchHost::startMessageDialog(bool isFromAuctioneer, const QString &title,
                                            const QString &fromUser, const QString &fromAucRealName,
                                            const QString &messFromUser,
                                            const QString &previousMessageSentByMe)
{
    MessageDialogThread::start(app.dialogHost(), isFromAuctioneer, title, fromUser, fromAucRealName,
                               messFromUser, previousMessageSentByMe);
}

// ---- the Lots tab and the pictures ------------------------------------------------------------------

void AppletDispatchHost::lotsTabChanged(char16_t code, const Lot *lot, int index)
{
    PanelLots *lots = app.panelLots;
    if (!lots)
        return;
    switch (code) {
    case 0: // the auction is over
        lots->setSend2RingState();
        return;
    case Opcodes::auctionState: // lot pictures associated anew
        lots->displaySelectedLot(Opcodes::auctionState, u' ');
        return;
    case Opcodes::addLot:
        lots->addLot(index);
        return;
    case Opcodes::editLot:
        lots->editLot(index);
        return;
    case Opcodes::lotSOLD:
    case Opcodes::lotSOLD2:
    case Opcodes::lotPASS:
        lots->updateLotListItem(index);
        lots->setSend2RingState();
        if (lot)
            lots->displaySelectedLotIfThisLotOrInThisGroup(*lot, code, u' ');
        return;
    case Opcodes::undoLotStatus:
    case Opcodes::undoLotBid:
        if (lot)
            lots->displaySelectedLotIfThisLotOrInThisGroup(*lot, code, u' ');
        if (code == Opcodes::undoLotStatus)
            lots->updateLotListItem(index);
        lots->setSend2RingState();
        return;
    default:
        if (!lot)
            return;
        if (const Data::LotPtr selected = lots->getSelectedLot();
            selected && data().inSameGroupOrSameLot(*selected, *lot))
            lots->displaySelectedLot(code, u' ');
        return;
    }
}

void AppletDispatchHost::lotsTabStartSelling(int index, bool announcedByNext)
{
    PanelLots *lots = app.panelLots;
    Data &d = data();
    if (!lots || !d.inRange(index))
        return;
    lots->setSend2RingState();
    if (announcedByNext) {
        const int next = index + 1;
        if (d.inRange(next) && next < lots->liLots->countItems()) {
            lots->liLots->select(next);
            lots->liLots->makeVisible(next);
            lots->displaySelectedLot(Opcodes::auctionState, u' ');
        }
        return;
    }
    if (const Data::LotPtr selected = lots->getSelectedLot();
        selected && selected->lotNo.compare(d.vtLots.at(index)->lotNo, Qt::CaseInsensitive) == 0)
        lots->displaySelectedLot(Opcodes::startSellingOneLot, u' ');
}

void AppletDispatchHost::lotsTabHighBids(const QList<int> &touchedIndexes)
{
    if (app.panelLots)
        app.panelLots->highBidsChanged(touchedIndexes);
}

// ---- Settings panel ----

PanelSettings *AppletDispatchHost::settingsPanel()
{
    return app.panelSettings;
}

void AppletDispatchHost::bidderLoginSound()
{
    if (app.panelSettings && app.panelSettings->ps1->soundOnBidderLogin() && app.soundsKVT)
        app.soundsKVT->playSound(QStringLiteral("bidderin"));
}

void AppletDispatchHost::remAuthIgnoreChanged(bool ignore)
{
    if (app.bridgeAuc)
        app.bridgeAuc->setRemAuthEnabledIgnore(ignore);
    if (app.panelSettings) {
        app.panelSettings->ps1->setToggleRemAuthButtonState();
        app.panelSettings->ps2->displaySettings();
    }
}

void AppletDispatchHost::lotsTabOffersChanged(const QStringList &bidders)
{
    PanelLots *lots = app.panelLots;
    const Data::LotPtr lot = lots ? lots->getSelectedLot() : nullptr;
    if (!lot)
        return;
    bool concerned = bidders.isEmpty();
    for (const QString &b : bidders)
        concerned = concerned || lot->getOffer(b);
    if (concerned)
        lots->populateOffersList(*lot);
}

void AppletDispatchHost::redisplayTabs()
{
    if (app.panelSettings)
        app.panelSettings->redisplay();
    if (PanelLots *lots = app.panelLots) {
        MsgPanel *intro = app.panelIntro;
        lots->fillLotList(intro ? intro->lblMess1 : nullptr, intro ? intro->lblMess2 : nullptr);
        if (lots->liLots->countItems() > 0)
            lots->liLots->select(0);
        lots->displaySelectedLot(Opcodes::auctionState, u' ');
    }
    if (PanelGroups *groups = app.panelGroups) {
        // The rows listed were of the lots before this state.
        groups->clearList();
        groups->clearDisplay();
        groups->replaceGroupOrSetList();
        groups->populateGroupOrSetList();
        groups->updateDisplay();
        groups->setSendMessageButtonState();
    }
    if (app.panelUsers)
        app.panelUsers->redisplay();
}

void AppletDispatchHost::removeAllBiddersFromPanels()
{
    if (app.panelUsers)
        app.panelUsers->removeAllBidders();
}

void AppletDispatchHost::bidderTotalsChanged(const QString &bidder)
{
    if (app.panelAllUsers)
        app.panelAllUsers->displayTotalPurchasesAndCreditLimitIfThisBidder(bidder);
    if (app.panelUsers)
        app.panelUsers->displayTotalPurchasesAndCreditLimitIfThisBidder(bidder);
}

PanelAllUsers *AppletDispatchHost::allUsers()
{
    return app.panelAllUsers;
}

bool AppletDispatchHost::remAuthEnabled() const
{
    return app.remAuthEnabled;
}

void AppletDispatchHost::updatePanelAllUsersDisplay(char16_t code)
{
    app.updatePanelAllUsersDisplay(code);
}

void AppletDispatchHost::participantsBidderUpdated(int regIndex)
{
    if (app.panelUsers)
        app.panelUsers->updateBidderIfLoggedIn(regIndex);
}

void AppletDispatchHost::setRelayTimeLeft(qint64 ms)
{
    if (app.bridgeAuc)
        app.bridgeAuc->setTimeLeft(ms);
}

void AppletDispatchHost::setCurrency(const QString &currency)
{
    app.currency = currency;
    if (app.panelLots)
        app.panelLots->setSellingCurrency(currency);
    if (app.panelSettings)
        app.panelSettings->ps2->setSellingCurrency(currency);
}

std::function<void(const QString &path)> AppletDispatchHost::imageFlusher()
{
    ImgMgr *mgr = app.imgmgr.get();
    if (!mgr)
        return {};
    return [mgr](const QString &path) { mgr->removeImage(path); };
}

void AppletDispatchHost::setTimedAuctionBox(bool on)
{
    if (app.panelSettings)
        app.panelSettings->ps1->setTimedAuctionBox(on);
}

// ---- the auction viewer ----

void AppletDispatchHost::viewerChanged(bool initDisplay)
{
    PanelAuctionViewer *viewer = app.panelAuctionViewer;
    if (!viewer || !app.panelAuctionViewerShown())
        return;
    if (initDisplay)
        viewer->initDisplay();
    else
        viewer->refreshDisplay();
}

void AppletDispatchHost::viewerHighBid(const Lot &lot)
{
    if (app.panelAuctionViewer && app.panelAuctionViewerShown())
        app.panelAuctionViewer->highBidAdded(lot);
}

void AppletDispatchHost::viewerOfferPlaced(const Lot &lot)
{
    if (app.panelAuctionViewer && app.panelAuctionViewerShown())
        app.panelAuctionViewer->offerPlaced(lot);
}

// ---- Groups and sets ----

PanelGroups *AppletDispatchHost::groups()
{
    return app.panelGroups;
}

PanelLots *AppletDispatchHost::lotsPanel()
{
    return app.panelLots;
}

void AppletDispatchHost::groupsChanged()
{
    if (app.panelGroups)
        app.panelGroups->refreshListedRows();
}

void AppletDispatchHost::setGroupsSendMessageButtonState()
{
    if (app.panelGroups)
        app.panelGroups->setSendMessageButtonState();
}

// ---- Choice lots and quantity-choice lots ----

void AppletDispatchHost::closeSaleDialog()
{
    app.closeSellSamePriceDialog();
}

void AppletDispatchHost::startSaleDialog(const QString &headLotNo, const QString &title)
{
    PanelRing *ring = app.panelRing;
    if (!ring)
        return;
    if (SellSamePriceDialogThread *old = ring->sellSamePriceDialog.data()) {
        old->closeDialog();
        old->deleteLater();
    }
    auto *dialog = new SellSamePriceDialogThread(app.dialogHost(), headLotNo, title);
    ring->sellSamePriceDialog = dialog;
    dialog->start();
}

void AppletDispatchHost::saleDialogInterest(const QString &text)
{
    if (app.panelRing && app.panelRing->sellSamePriceDialog)
        app.panelRing->sellSamePriceDialog->addInternetBidderSelectedQty(text);
}

void AppletDispatchHost::restartSaleDialog(const QString &headLotNo)
{
    SellSamePriceDialogThread *dialog = app.panelRing ? app.panelRing->sellSamePriceDialog.data() : nullptr;
    if (dialog && !dialog->isDialogShown() &&
        dialog->headLotNumber().compare(headLotNo, Qt::CaseInsensitive) == 0)
        dialog->restartDialog();
}

bool AppletDispatchHost::servesRostrum() const
{
    return app.aucUtils && app.aucUtils->mustSendToClients();
}

void AppletDispatchHost::writeToRostrum(const QString &line)
{
    if (app.aucUtils)
        app.aucUtils->writeLineToAllClients(line);
}
