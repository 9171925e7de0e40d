#include "PanelSettings.h"
#include "Utils.h"

#include "Data.h"
#include "Opcodes.h"
#include "PS1.h"
#include "PS2.h"
#include "PS3.h"
#include "SettingsHost.h"
#include "SettingsPage.h"
#include "Tabs.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

PanelSettings::PanelSettings(QWidget *parent, SettingsHost &h, int x, int y, int width, int height)
    : QWidget(parent), host(h)
{
    host.log(QStringLiteral("1999-11-10 22:18 Start constructor PanelSettings"));
    setGeometry(x, y, width, height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host.colorMainBG());
    pal.setColor(QPalette::WindowText, host.colorMainFG());
    setPalette(pal);

    QFont arial12(QStringLiteral("Arial"));
    arial12.setPixelSize(12);
    const int gap = (width - 370) / 4;
    int bx = 10;
    auto button = [&](const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(bx, 10, 70, 20);
        b->setFont(arial12);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(192, 192, 192));
        p.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
        p.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
        b->setPalette(p);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        bx += 70 + gap;
        return b;
    };
    btLogout = button(QStringLiteral("Logout"));
    btHelp = button(QStringLiteral("Help"));
    btCatalog = button(QStringLiteral("Catalog"));
    btAuctioneerReport = button(QStringLiteral("Bids report"));
    btGenAllHtml = button(QStringLiteral("Gen html"));

    const int subPanelsW = width - 2 * subPanelsX;
    const int subPanelsH = height - subPanelsY - 10;
    ps1 = new PS1(this, host, subPanelsX, subPanelsY, subPanelsW, subPanelsH);
    ps2 = new PS2(this, host, subPanelsX, subPanelsY, subPanelsW, subPanelsH);
    ps3 = new PS3(this, host, subPanelsX, subPanelsY, subPanelsW, subPanelsH);
    for (QWidget *page :
         {static_cast<QWidget *>(ps1), static_cast<QWidget *>(ps2), static_cast<QWidget *>(ps3)})
        page->hide();
    tabStrip = new Tabs(this, nbSubPanels, subPanelsX, subPanelsY - 20, subPanelsW, 20);
    tabStrip->addTab(QStringLiteral("Auction Control"), ps1);
    tabStrip->addTab(QStringLiteral("Settings"), ps2);
    tabStrip->addTab(QStringLiteral("Chat/Peek Auctioneers"), ps3);
    tabStrip->show();
    ps1->show();
    setButtonsState();
    host.log(QStringLiteral("End constructor PanelSettings"));
}

bool PanelSettings::action(QObject *target)
{
    if (!target)
        return false;
    if (target == btLogout)
        host.logout();
    else if (target == btHelp)
        host.popDocument(QStringLiteral("userdoc/auctioneersHelp2.htm?RESIZE"));
    else if (target == btCatalog)
        host.popDocument(QStringLiteral("bidder/cat1_p0.htm?RESIZE") + Utils::decimal(host.nowMs()));
    else if (target == btAuctioneerReport)
        auctioneerReport();
    else if (target == btGenAllHtml)
        host.popDialog(QStringLiteral("N"));
    else
        return false;
    return true;
}

void PanelSettings::auctioneerReport()
{
    host.writeToServer(QChar(Opcodes::auctioneerReport) + host.auctioneerName() + QStringLiteral("|"));
}

void PanelSettings::setButtonsState()
{
    bool hasLots;
    {
        Data &d = host.data();
        auto lock = d.lock();
        hasLots = !d.vtLots.isEmpty();
    }
    btCatalog->setEnabled(hasLots);
    btAuctioneerReport->setEnabled(hasLots);
}

void PanelSettings::redisplay()
{
    ps1->setLiveAudioLinkNo();
    ps1->setLiveVideoLinkNo();
    ps1->setAutoPlayAudioVideo();
    ps1->setEnableAudioVideoForApprovedBidderOnly();
    ps1->setButtonsState();
    ps2->displaySettings();
    ps2->tfCurrencySet->clear();
    bool known;
    {
        Data &d = host.data();
        auto lock = d.lock();
        known = d.inRange(d.currLotIdx) || d.currLotIdx == -1 || d.currLotIdx == -2;
    }
    // Each state of the auction (finished, not started, selling) ends with the buttons' states.
    if (known)
        setButtonsState();
}

void PanelSettings::showFirstPage()
{
    tabStrip->showPanel(ps1);
}

void PanelSettings::setVisible(bool visible)
{
    if (visible && host.isViewerShown())
        return;
    QWidget::setVisible(visible);
}

QString PanelSettings::queryText(const QString &q)
{
    // Form encoding keeps letters, digits and "*-._"; the blank, which it writes as "+", goes as "%20".
    return QString::fromLatin1(q.toUtf8().toPercentEncoding("*", "~"));
}

void PanelSettings::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    SettingsPage::paintFrame(p, rect());
}
