#include "MessageMemThread.h"

#include "AuctioneerApplet.h"
#include "MBox.h"

MessageMemThread::MessageMemThread(AuctioneerApplet *app, const QString &title, const QString &mess)
    : app(app), title(title), mess(mess)
{}

void MessageMemThread::start() const
{
    if (!app)
        return;
    const MessageMemThread copy = *this;
    QMetaObject::invokeMethod(
        app, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageMemThread::run() const
{
    if (!app)
        return;
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    courier.setBold(true);
    auto *box =
        new MBox(nullptr, MBox::OK, 350, 140, 600, title, QString(), mess, false, courier, false, true);
    app->setEnabled(false);
    QPointer<AuctioneerApplet> owner = app;
    box->open([owner](MBox &) {
        if (owner)
            owner->setEnabled(true);
    });
}
