#include "MessageOkThread.h"

#include "AuctioneerApplet.h"
#include "MBox.h"
#include "PanelRing.h"

MessageOkThread::MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess)
    : app(app), title(title), mess(mess)
{}

MessageOkThread::MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess,
                                 bool isWide)
    : app(app), title(title), mess(mess), isWide(isWide)
{}

MessageOkThread::MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess,
                                 bool splitMess, bool isWide)
    : app(app), title(title), mess(mess), splitMess(splitMess), isWide(isWide)
{}

MessageOkThread::MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess,
                                 bool splitMess, bool isWide, bool isModal, bool placeRight)
    : app(app), title(title), mess(mess), splitMess(splitMess), isWide(isWide), isModal(isModal),
      placeRight(placeRight)
{}

void MessageOkThread::start() const
{
    if (!app)
        return;
    const MessageOkThread copy = *this;
    QMetaObject::invokeMethod(
        app, [copy] { copy.run(); }, Qt::QueuedConnection);
}

void MessageOkThread::run() const
{
    if (!app || app->panelAuctionViewerShown())
        return;
    const int type = isModal ? MBox::OK : MBox::OK + MBox::NONMODAL;
    int x = 350, width = 400;
    QFont font = MBox::defaultFont();
    bool wrap = true;
    if (placeRight) {
        if (app->panelRing) {
            const int left = (1024 - app->width()) / 2 + app->panelRing->width();
            x = left - 10;
            width = 1014 - left;
        } else {
            x = 502;
            width = 502;
        }
        font = app->fontArial12B;
        wrap = splitMess;
    } else if (isWide) {
        x = 160;
        width = 630;
        if (!splitMess) {
            font = app->fontArial12;
            wrap = false;
        }
    }
    // A modal box has no owner, so that disabling the main window leaves the box itself usable.
    auto *box = new MBox(isModal ? nullptr : app.data(), type, x, 140, width, title, QString(), mess, wrap,
                         font, true, true);
    QPointer<AuctioneerApplet> owner = app;
    if (isModal) {
        app->setEnabled(false);
        box->open([owner](MBox &) {
            if (owner)
                owner->setEnabled(true);
        });
    } else {
        box->open([](MBox &) {});
    }
}
