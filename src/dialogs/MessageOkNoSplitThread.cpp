#include "MessageOkNoSplitThread.h"

#include "DialogHost.h"
#include "MBox.h"

MessageOkNoSplitThread::MessageOkNoSplitThread(DialogHost &host, const QString &title, const QString &mess)
    : host(&host), owner(host.dialogOwner()), title(title), mess(mess)
{}

void MessageOkNoSplitThread::start() const
{
    if (!owner)
        return;
    const MessageOkNoSplitThread copy = *this;
    QMetaObject::invokeMethod(
        owner, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageOkNoSplitThread::run() const
{
    if (!owner)
        return;
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    courier.setBold(true);
    auto *box = new MBox(owner.data(), MBox::OK + MBox::NONMODAL, 100, 140, 630, title, QString(), mess,
                         false, courier, false, true);
    box->open([](MBox &) {});
}
