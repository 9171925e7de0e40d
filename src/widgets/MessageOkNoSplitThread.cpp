#include "MessageOkNoSplitThread.h"

#include "AuctioneerApplet.h"
#include "MBox.h"

MessageOkNoSplitThread::MessageOkNoSplitThread(AuctioneerApplet *app, const QString &title,
                                               const QString &mess)
    : app(app), title(title), mess(mess)
{}

void MessageOkNoSplitThread::start() const
{
    if (!app)
        return;
    const MessageOkNoSplitThread copy = *this;
    QMetaObject::invokeMethod(
        app, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageOkNoSplitThread::run() const
{
    if (!app)
        return;
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    courier.setBold(true);
    auto *box = new MBox(app.data(), MBox::OK + MBox::NONMODAL, 100, 140, 630, title, QString(), mess, false,
                         courier, false, true);
    box->open([](MBox &) {});
}
