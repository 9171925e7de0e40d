#include "MessageOkThread.h"

#include "DialogHost.h"
#include "MBox.h"

MessageOkThread::MessageOkThread(DialogHost &host, const QString &title, const QString &mess)
    : host(&host), owner(host.dialogOwner()), title(title), mess(mess)
{}

MessageOkThread::MessageOkThread(DialogHost &host, const QString &title, const QString &mess, bool isWide)
    : host(&host), owner(host.dialogOwner()), title(title), mess(mess), isWide(isWide)
{}

MessageOkThread::MessageOkThread(DialogHost &host, const QString &title, const QString &mess, bool splitMess,
                                 bool isWide)
    : host(&host), owner(host.dialogOwner()), title(title), mess(mess), splitMess(splitMess), isWide(isWide)
{}

MessageOkThread::MessageOkThread(DialogHost &host, const QString &title, const QString &mess, bool splitMess,
                                 bool isWide, bool isModal, bool placeRight)
    : host(&host), owner(host.dialogOwner()), title(title), mess(mess), splitMess(splitMess), isWide(isWide),
      isModal(isModal), placeRight(placeRight)
{}

void MessageOkThread::start() const
{
    if (!owner)
        return;
    const MessageOkThread copy = *this;
    QMetaObject::invokeMethod(
        owner, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageOkThread::run() const
{
    DialogHost *h = liveHost();
    if (!h || h->isViewerShown())
        return;
    const int type = isModal ? MBox::OK : MBox::OK + MBox::NONMODAL;
    int x = 350, width = 400;
    QFont font = MBox::defaultFont();
    bool wrap = true;
    if (placeRight) {
        if (const std::optional<int> ring = h->ringWidth()) {
            const int left = (1024 - owner->width()) / 2 + *ring;
            x = left - 10;
            width = 1014 - left;
        } else {
            x = 502;
            width = 502;
        }
        font = h->fontArial12B();
        wrap = splitMess;
    } else if (isWide) {
        x = 160;
        width = 630;
        if (!splitMess) {
            font = h->fontArial12();
            wrap = false;
        }
    }
    // A modal box has no owner, so that disabling the main window leaves the box itself usable.
    auto *box = new MBox(isModal ? nullptr : owner.data(), type, x, 140, width, title, QString(), mess, wrap,
                         font, true, true);
    if (isModal) {
        h->setWindowEnabled(false);
        const MessageOkThread copy = *this;
        box->open([copy](MBox &) {
            if (DialogHost *live = copy.liveHost())
                live->setWindowEnabled(true);
        });
    } else {
        box->open([](MBox &) {});
    }
}
