// PanelRing: the standard message and the message dialog, the time left, the not-online sale and the
// choice of the picture the bidders see.
#include "PanelRing.h"

#include "AutoImgScrollThread.h"
#include "Data.h"
#include "ListSS.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "RingHost.h"
#include "Utils.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
const QString DL = QStringLiteral("|");
} // namespace

void PanelRing::doStandardMessage()
{
    send(QString(QChar(Opcodes::forwardToAllBidders)) + QChar(Opcodes::messPlain) +
         btSendStandardMess->text());
    // The button then offers the next standard message of the Participants tab's list, from the top again
    // after the last.
    const QStringList rows = host.messageRows();
    if (rows.isEmpty())
        return;
    const int from = std::max(host.selectedMessageRow() + 1, 0);
    int found = -1;
    for (int k = from; k < rows.size() && found < 0; ++k)
        if (Utils::trim(rows.at(k)).startsWith(QLatin1Char('.')))
            found = k;
    for (int k = 0; k < rows.size() && found < 0; ++k)
        if (Utils::trim(rows.at(k)).startsWith(QLatin1Char('.')))
            found = k;
    if (found < 0)
        return;
    host.selectMessageRow(found);
    btSendStandardMessSetLabel(Utils::trim(rows.at(found)).mid(1));
}

void PanelRing::doSendMessage()
{
    host.startMessageDialog();
}

void PanelRing::doTimeLeft()
{
    Data &d = host.data();
    int idx;
    bool inRange;
    {
        auto lock = d.lock();
        idx = d.currLotIdx;
        inRange = d.inRange(idx);
    }
    if (idx != -1 && !inRange) {
        host.popDialog(QStringLiteral("L") +
                       QStringLiteral("You can't set the Time Left, the Auction is finished."));
        return;
    }
    host.startTimeLeftDialog();
}

void PanelRing::doNAO()
{
    send(QChar(Opcodes::setNAO) + QStringLiteral("yes"));
}

void PanelRing::sendImageChoice(const Lot &lot, int k)
{
    // The other auctioneers follow the position; the bidders, for a lot that is not a group, the picture.
    send(QString(QChar(Opcodes::forwardToAuctioneer)) + QChar(Opcodes::showThisImage) + lot.lotNo + DL +
         QString::number(k) + DL);
    if (!lot.isGroup())
        send(QString(QChar(Opcodes::forwardToAllBidders)) + QChar(Opcodes::showThisImage) + lot.lotNo + DL +
             Utils::setMultiImagesImageNo(Utils::trim(lot.smallimage), k + 1) + DL);
}

void PanelRing::doImageRow(int row)
{
    if (row < 0 || row >= panelControl->liImages->countItems())
        return;
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    sendImageChoice(*lot, row);
    showChosenImage();
}

void PanelRing::doNextImage()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    ListSS *images = panelControl->liImages;
    const int n = images->countItems();
    if (!lot || n == 0)
        return;
    // The selection itself follows the server's echo of the choice.
    const int next = images->getSelectedIndex() + 1;
    sendImageChoice(*lot, next >= n ? 0 : next);
}

void PanelRing::doScrollImages()
{
    if (panelControl->cbxScrollImages->isChecked())
        autoImgScrollThread->startScrolling();
    else
        autoImgScrollThread->stopScrolling();
}
