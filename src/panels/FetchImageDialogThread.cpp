#include "FetchImageDialogThread.h"

#include "Data.h"
#include "ListSS.h"
#include "Lot.h"
#include "PreloadHost.h"
#include "Utils.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

QString column(const QString &s, int width)
{
    return s.leftJustified(width, u' ', true);
}

// The names of a lot's pictures: the whole set for the first picture of a set, else the one picture
// (none for a lot without).
QStringList picturesOf(const Lot &lot)
{
    const QString name = Utils::trim(lot.smallimage);
    if (name.isEmpty())
        return {};
    if (!Utils::isMultiImagesFirstImage(name))
        return {name};
    QStringList names;
    for (const QString &n : Utils::getMultiImagesImageList(name))
        names.append(Utils::trim(n));
    return names;
}

} // namespace

FetchImageDialogThread::FetchImageDialogThread(PreloadHost &h, QWidget *owner, const QString &title)
    : QWidget(owner, Qt::Window), host(h)
{
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    fontArial12B = QFont(QStringLiteral("Arial"));
    fontArial12B.setPixelSize(12);
    fontArial12B.setBold(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    QString dir = Utils::trim(QDir::currentPath());
    if (!dir.endsWith(QDir::separator()) && !dir.endsWith(u'/'))
        dir += QDir::separator();
    targetDir = host.localBaseDir1();
    lbl0 = label(60, QString());
    lbl00 = label(80, QStringLiteral("Images will be stored locally in:"));
    lbl = label(100, dir + targetDir);
    liLots = new ListSS(10, false, false, this);
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    liLots->setFont(courier);
    liLots->setForeground(Qt::black);
    liLots->reshape(indent, 120, boxWidth - 2 * indent, listHeight);
    lbl1 = label(330, QString());
    lbl2 = label(350, QString());
    okButton = new QPushButton(QStringLiteral("Load"), this);
    okButton->setGeometry(boxWidth / 2 - buttonWidth - 20, 390, buttonWidth, buttonHeight);
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setGeometry(boxWidth / 2 + 20, 390, buttonWidth, buttonHeight);
    connect(okButton, &QPushButton::clicked, this, [this] { handleEvent(okButton); });
    connect(closeButton, &QPushButton::clicked, this, [this] { handleEvent(closeButton); });
    setGeometry(leftupx, 200, boxWidth, 470);
    {
        Data &d = host.data();
        auto lock = d.lock();
        nbImagesInLots = countImagesInLots(d);
    }
    lbl0->setText(Utils::splitNum(nbImagesInLots) +
                  QStringLiteral(" distinct images to be fetched from the server."));
}

FetchImageDialogThread::~FetchImageDialogThread()
{
    // The transfer ends first: it reports to this window until it has.
    imgFetcher.reset();
}

FetchImageDialogThread *FetchImageDialogThread::open(PreloadHost &host, QWidget *owner, const QString &title)
{
    auto *dialog = new FetchImageDialogThread(host, owner, title);
    dialog->run();
    return dialog;
}

QLabel *FetchImageDialogThread::label(int y, const QString &text)
{
    auto *l = new QLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(fontArial12B);
    l->setGeometry(indent, y, boxWidth - 2 * indent, 20);
    l->setText(text);
    return l;
}

void FetchImageDialogThread::run()
{
    show();
}

int FetchImageDialogThread::countImagesInLots(const Data &d)
{
    QSet<QString> names;
    for (const Data::LotPtr &lot : d.vtLots)
        for (const QString &n : picturesOf(*lot))
            if (!n.isEmpty())
                names.insert(n.toUpper());
    return int(names.size());
}

QStringList FetchImageDialogThread::lotLines(const Data &d, const QSet<QString> &received)
{
    QStringList lines{QStringLiteral("  Rank      Lot #               Small image file name")};
    int rank = 1;
    for (const Data::LotPtr &lot : d.vtLots) {
        const QString lotNo = column(Utils::shrinkLotNo(lot->lotNo), 10);
        const QStringList names = picturesOf(*lot);
        if (names.isEmpty()) {
            lines.append(column(QString::number(rank++), 6) + QLatin1Char(' ') + lotNo);
            continue;
        }
        for (const QString &n : names)
            lines.append(column(QString::number(rank++), 6) + QLatin1Char(' ') + lotNo + QLatin1Char(' ') +
                         column(n, 35) +
                         (received.contains(n.toUpper()) ? QString() : QStringLiteral(" not found")));
    }
    return lines;
}

bool FetchImageDialogThread::handleEvent(QObject *source)
{
    if (source == okButton) {
        bool noLots;
        {
            Data &d = host.data();
            auto lock = d.lock();
            noLots = d.vtLots.isEmpty();
        }
        if (noLots) {
            host.popDialog(QStringLiteral("LThere are no lots in the database."));
            return true;
        }
        if (imgFetcher)
            return true; // one transfer per dialog
        chosenButton = BOK;
        okButton->setEnabled(false);
        // The reports come from the transfer's thread; this window takes them on the GUI thread, and is
        // deleted only after the transfer has ended (see the destructor), so the posts always have a target.
        ImgFetcher::Callbacks callbacks;
        callbacks.progress = [this](const QString &line1, const QString &line2) {
            QMetaObject::invokeMethod(
                this,
                [this, line1, line2] {
                    if (!line1.isNull())
                        lbl1->setText(line1);
                    if (!line2.isNull())
                        lbl2->setText(line2);
                },
                Qt::QueuedConnection);
        };
        callbacks.finished = [this](const ImgFetcher::Result &result) {
            QMetaObject::invokeMethod(
                this, [this, result] { fetcherFinished(result); }, Qt::QueuedConnection);
        };
        imgFetcher = std::make_unique<ImgFetcher>(
            targetDir, ImgFetcher::requestURL(host.serverIP(), host.serverBasePort(), host.auctioneerName()),
            nbImagesInLots, std::move(callbacks));
        imgFetcher->start();
        return true;
    }
    if (source == closeButton) {
        chosenButton = BCLOSE;
        signifyDone();
        return true;
    }
    return false;
}

void FetchImageDialogThread::signifyDone()
{
    if (done)
        return;
    done = true;
    if (imgFetcher && !imgFetcher->isDone())
        imgFetcher->stop();
    hide();
    // A transfer still running ends by itself and then takes the window with it.
    if (!imgFetcher || imgFetcher->isDone())
        deleteLater();
}

void FetchImageDialogThread::closeEvent(QCloseEvent *event)
{
    event->ignore();
    chosenButton = BCLOSE;
    signifyDone();
}

void FetchImageDialogThread::fetcherFinished(const ImgFetcher::Result &result)
{
    if (!result.answer.isEmpty())
        host.popDialog(QStringLiteral("L") + result.answer);
    if (done) {
        deleteLater(); // closed during the transfer
        return;
    }
    lbl1->setText(QStringLiteral("Total: ") + Utils::splitNum(result.totFiles) + QStringLiteral(" files"));
    lbl2->setText(QStringLiteral("Total: ") + Utils::splitNum(result.totBytes) + QStringLiteral(" bytes"));
    QStringList lines;
    {
        Data &d = host.data();
        auto lock = d.lock();
        lines = lotLines(d, result.received);
    }
    ListSS::RefreshHold hold(*liLots);
    liLots->clear();
    for (const QString &line : lines)
        liLots->addItem(line);
}
