#include "PanelAuctionList.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "GavelstandLogo.h"
#include "MBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace {

QFont arialBold12()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

} // namespace

PanelAuctionList::PanelAuctionList(AuctioneerApplet *controller) : QWidget(controller), controller(controller)
{
    const int W = controller->width();
    setGeometry(0, 0, W, controller->height());
    setAutoFillBackground(true);
    setPalette(controller->palette());

    lblProgress = new QLabel(this);
    lblProgress->setTextFormat(Qt::PlainText);
    lblProgress->setAlignment(Qt::AlignCenter);
    lblProgress->setFont(arialBold12());
    lblProgress->setGeometry(20, 150, W - 40, 19);

    lblTitle = new QLabel(this);
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setFont(arialBold12());
    lblTitle->setGeometry(20, 200, W - 40, 19);
    lblTitle->hide();

    liAuctions = new QListWidget(this);
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    liAuctions->setFont(courier);
    liAuctions->setStyleSheet(QStringLiteral("QListWidget { background: white; color: black; }"));
    liAuctions->setGeometry(20, 220, W - 40, 200);
    liAuctions->hide();

    btGo = new QPushButton(QStringLiteral("Go"), this);
    btGo->setGeometry((W - 64) / 2, 460, 64, 20);
    btGo->hide();
    connect(btGo, &QPushButton::clicked, this, [this] { action(); });

    logo = GavelstandLogo::banner();
}

void PanelAuctionList::setProgress(const QString &text)
{
    lblProgress->setText(text);
}

void PanelAuctionList::showList(const QStringList &lines)
{
    liAuctions->clear();
    liAuctions->addItems(lines);
    setProgress(QStringLiteral("Select the Auction in the list below and click GO"));
    lblTitle->show();
    liAuctions->show();
    btGo->show();
    AucUtils::printLine(QStringLiteral("Auction chooser: ") + lblTitle->text() + u'\n' + lines.join(u'\n'));
}

void PanelAuctionList::fillAuctionList()
{
    offeringUrls = false;
    lblTitle->setText(QStringLiteral("Event Number: Auction Title, Auction Date-Time, KVT Server base URL"));
    QStringList lines;
    for (const AuctionListData &d : controller->auctionListData)
        lines << d.listLine();
    showList(lines);
}

void PanelAuctionList::fillAuctionList(const QStringList &configured)
{
    offeringUrls = true;
    urls = configured;
    lblTitle->setText(QStringLiteral("Korvantis server base URLs"));
    showList(configured);
}

bool PanelAuctionList::action()
{
    const int row = liAuctions->currentRow();
    const bool selected = row >= 0 && liAuctions->currentItem() && liAuctions->currentItem()->isSelected();
    const int count = offeringUrls ? int(urls.size()) : int(controller->auctionListData.size());
    if (!selected || row >= count) {
        auto *box = new MBox(controller, MBox::OK | MBox::NONMODAL, controller->x() + 50,
                             controller->y() + 25, 600, QString(""), QString(""),
                             QStringLiteral("No Auction selected in the list."), true, MBox::defaultFont());
        box->open(nullptr);
        return false;
    }
    if (offeringUrls) {
        controller->serverBaseURL = urls.at(row);
    } else {
        const AuctionListData &d = controller->auctionListData.at(row);
        controller->serverBaseURL = d.kvtBaseURL;
        AucUtils::printLine(QStringLiteral("Auction chosen: ") + d.eventNo + QStringLiteral(" at ") +
                            d.kvtBaseURL);
    }
    hide();
    if (controller->aucUtils)
        controller->aucUtils->resumeInitialisation();
    return true;
}

void PanelAuctionList::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    int y = 50;
    if (!logo.isNull()) {
        p.drawPixmap((width() - logo.width()) / 2, y, logo);
        y += logo.height();
    }
    p.setFont(arialBold12());
    const QFontMetrics fm(p.font());
    const QString versionLine =
        QStringLiteral("Korvantis version ") + AuctioneerApplet::version + AuctioneerApplet::subVersion;
    const QString credit = QStringLiteral("Korvantis Auction Systems");
    y += fm.height() + 10;
    p.drawText((width() - fm.horizontalAdvance(versionLine)) / 2, y, versionLine);
    y += fm.height() + 4;
    p.drawText((width() - fm.horizontalAdvance(credit)) / 2, y, credit);
}
