#include "MessageMemThread.h"

#include "DialogHost.h"
#include "MBox.h"

MessageMemThread::MessageMemThread(DialogHost &host, const QString &title, const QString &mess)
    : host(&host), owner(host.dialogOwner()), title(title), mess(mess)
{}

void MessageMemThread::start() const
{
    if (!owner)
        return;
    const MessageMemThread copy = *this;
    QMetaObject::invokeMethod(
        owner, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageMemThread::run() const
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    courier.setBold(true);
    auto *box =
        new MBox(nullptr, MBox::OK, 350, 140, 600, title, QString(), mess, false, courier, false, true);
    h->setWindowEnabled(false);
    const MessageMemThread copy = *this;
    box->open([copy](MBox &) {
        if (DialogHost *live = copy.liveHost())
            live->setWindowEnabled(true);
    });
}
