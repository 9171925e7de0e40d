#include "AppletViewerHost.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "ImgMgr.h"
#include "ListSS.h"
#include "Lot.h"
#include "PS1.h"
#include "PS2.h"
#include "PanelControl.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "Utils.h"

#include <QCheckBox>
#include <QLabel>

namespace {

bool ticked(const QCheckBox *box)
{
    return box && box->isChecked();
}

// The current lot when it heads a group (the ring lists its group then); none otherwise.
Data::LotPtr currentGroupHead(const Data &d)
{
    if (!d.inRange(d.currLotIdx))
        return nullptr;
    Data::LotPtr lot = d.vtLots.at(d.currLotIdx);
    const bool head = lot->grNbLots >= 1 && lot->grLotNo.compare(lot->lotNo, Qt::CaseInsensitive) == 0;
    return head ? lot : nullptr;
}

} // namespace

AppletViewerHost::AppletViewerHost(AuctioneerApplet &app) : app(app) {}

Data &AppletViewerHost::data()
{
    return *app.data;
}

bool AppletViewerHost::showNumbers() const
{
    return app.panelSettings && ticked(app.panelSettings->ps1->cbxShowNumbers);
}

bool AppletViewerHost::fullScreenImage() const
{
    return app.panelSettings && ticked(app.panelSettings->ps1->cbxFullScreenImage);
}

bool AppletViewerHost::showBidderInfo() const
{
    return app.panelSettings && ticked(app.panelSettings->ps1->cbxShowBidderInfo);
}

bool AppletViewerHost::slideShow() const
{
    return app.panelSettings && ticked(app.panelSettings->ps1->cbxSlideShow);
}

qint64 AppletViewerHost::slideShowIntervalMs() const
{
    return app.panelSettings ? app.panelSettings->ps1->slideShowIntervalMs() : 3000;
}

double AppletViewerHost::exchangeRate() const
{
    return app.panelSettings ? app.panelSettings->ps2->exchangeRate_1 : 0;
}

QString AppletViewerHost::exchangeSymbol() const
{
    return app.panelSettings ? app.panelSettings->ps2->exchangeSymbol_1 : QString();
}

bool AppletViewerHost::isNumericBidder() const
{
    return app.isNumericBidder;
}

QString AppletViewerHost::ringClosedLotText() const
{
    return app.panelRing ? app.panelRing->lblSoldOrPass->text() : QString();
}

QColor AppletViewerHost::ringBidAlertColour() const
{
    return app.panelRing ? app.panelRing->lblBidAlert->palette().color(QPalette::Window) : QColor();
}

int AppletViewerHost::ringMouseOvers() const
{
    return app.panelRing ? app.panelRing->mousesOverBidButtons : 0;
}

QStringList AppletViewerHost::ringGroupRows() const
{
    // The rows of the ring's group list: each member's short number right-aligned in 10 characters,
    // its quantity when not 1, its title.
    const Data &d = *app.data;
    QStringList rows;
    const Data::LotPtr head = currentGroupHead(d);
    if (!head)
        return rows;
    for (const Data::LotPtr &member : d.getGroupLots(head->lotNo)) {
        const double qty = Utils::getdouble(member->qty);
        rows.append(Utils::shrinkLotNo(member->lotNo).rightJustified(10, u' ') + QStringLiteral(" ") +
                    (Utils::compare(qty, 1.0) != 0
                         ? QStringLiteral("[Qty: ") + Utils::splitDoubleNZ(qty) + QStringLiteral("] ")
                         : QString()) +
                    member->title);
    }
    return rows;
}

QString AppletViewerHost::ringGroupCaption() const
{
    const Data &d = *app.data;
    const Data::LotPtr head = currentGroupHead(d);
    if (!head)
        return QString();
    const qsizetype n = d.getGroupLots(head->lotNo).size();
    if (n == 0)
        return QString();
    const QString number = QString::number(n);
    const bool sold = head->status.compare(QStringLiteral("SOLD"), Qt::CaseInsensitive) == 0 ||
                      head->status.compare(QStringLiteral("(SOLD)"), Qt::CaseInsensitive) == 0;
    if (!sold && !head->grChoiceLotType.isEmpty())
        return QStringLiteral("Choice of ") + number + QStringLiteral(" lots: Up to ") +
               d.getGroupTotalQtyString(head->lotNo);
    return QStringLiteral("Group of ") + number + QStringLiteral(" lots: ") +
           d.getGroupTotalQtyString(head->lotNo);
}

int AppletViewerHost::ringImageRow() const
{
    if (!app.panelRing)
        return -1;
    const ListSS *images = app.panelRing->panelControl->liImages;
    // The ring itself is hidden behind the viewer: the list's own state counts.
    return images->isHidden() ? -1 : images->getSelectedIndex();
}

int AppletViewerHost::lotsTabSelectedRow() const
{
    return app.panelLots ? app.panelLots->liLots->getSelectedIndex() : -1;
}

ImgMgr *AppletViewerHost::imgMgr()
{
    return app.imgmgr.get();
}

QObject *AppletViewerHost::imageReceiver()
{
    return &app;
}

QString AppletViewerHost::localBaseDir1() const
{
    return app.localBaseDir1;
}

QString AppletViewerHost::localBaseDir2() const
{
    return app.localBaseDir2;
}

bool AppletViewerHost::localImgNoFlush() const
{
    return app.aucUtils && app.aucUtils->localImgNoFlush;
}
