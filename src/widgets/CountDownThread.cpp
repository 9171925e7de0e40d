#include "CountDownThread.h"

#include "Utils.h"

#include <QLabel>
#include <QMutexLocker>
#include <QThread>
#include <QWidget>
#include <charconv>
#include <limits>

namespace {

// A whole decimal number >= 0, or -1.
qint64 wholeNumber(const QString &text)
{
    const QString t = Utils::trim(text);
    if (t.isEmpty())
        return -1;
    const QByteArray b = t.toLatin1();
    qint64 v = -1;
    auto [p, ec] = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (ec != std::errc() || p != b.constData() + b.size() || v < 0)
        return -1;
    return v;
}

QString twoDigits(qint64 v)
{
    return v < 10 ? QStringLiteral("0") + QString::fromLatin1(std::to_string(v))
                  : QString::fromLatin1(std::to_string(v));
}

} // namespace

CountDownThread::CountDownThread(bool customShowHide, QWidget *hmsContainer, QLabel *lblHMSTitle,
                                 QLabel *lblHMS, bool startNow, QObject *parent)
    : QObject(parent), customShowHide(customShowHide), hmsContainer(hmsContainer), lblHMSTitle(lblHMSTitle),
      lblHMS(lblHMS)
{
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &CountDownThread::tick);
    hideComponent(lblHMSTitle);
    hideComponent(lblHMS);
    if (startNow)
        start();
}

CountDownThread::~CountDownThread()
{
    timer.stop();
}

void CountDownThread::start()
{
    mustStop.store(false);
    running.store(true);
    if (targetTime > 0)
        timer.start();
}

void CountDownThread::setTimeLeft(qint64 ms, const QString &caption)
{
    qint64 target = 0;
    {
        QMutexLocker lock(&mutex);
        targetTime = ms > 0 ? Utils::nowMillis() + ms : 0;
        target = targetTime;
    }
    if (QThread::currentThread() == thread())
        applyTimeLeft(target, caption);
    else
        QMetaObject::invokeMethod(
            this, [this, target, caption] { applyTimeLeft(target, caption); }, Qt::QueuedConnection);
}

void CountDownThread::applyTimeLeft(qint64 target, const QString &caption)
{
    if (lblHMSTitle)
        lblHMSTitle->setText(caption);
    if (target > 0) {
        showComponent(lblHMSTitle);
        showComponent(lblHMS);
        tick();
        if (running.load() && !mustStop.load())
            timer.start();
    } else {
        hideComponent(lblHMSTitle);
        hideComponent(lblHMS);
        timer.stop();
    }
}

qint64 CountDownThread::getTimeLeft()
{
    QMutexLocker lock(&mutex);
    if (targetTime <= 0)
        return 0;
    const qint64 left = targetTime - Utils::nowMillis();
    if (left <= 0) {
        targetTime = 0;
        return 0;
    }
    return left;
}

void CountDownThread::tick()
{
    if (mustStop.load())
        return;
    qint64 s = 0;
    {
        QMutexLocker lock(&mutex);
        if (targetTime <= 0) {
            timer.stop();
            return;
        }
        s = (targetTime - Utils::nowMillis()) / 1000;
        if (s <= 0)
            targetTime = 0;
    }
    if (s > 0) {
        if (lblHMS)
            lblHMS->setText(hmsText(s));
    } else {
        hideComponent(lblHMSTitle);
        hideComponent(lblHMS);
        timer.stop();
    }
}

void CountDownThread::stopThread()
{
    const bool wasRunning = running.exchange(false);
    mustStop.store(true);
    if (QThread::currentThread() == thread())
        timer.stop();
    else
        QMetaObject::invokeMethod(&timer, &QTimer::stop, Qt::QueuedConnection);
    if (wasRunning)
        Utils::printLine(QStringLiteral("CountDownThread thread terminated."));
}

QString CountDownThread::hmsText(qint64 s)
{
    const qint64 days = s / 86400;
    const qint64 hours = (s / 3600) % 24;
    const qint64 minutes = (s / 60) % 60;
    const qint64 seconds = s % 60;
    QString daysPart;
    if (days == 1)
        daysPart = QStringLiteral("1 day ");
    else if (days > 1)
        daysPart = QString::fromLatin1(std::to_string(days)) + QStringLiteral(" days ");
    return daysPart + QString::fromLatin1(std::to_string(hours)) + QLatin1Char(':') + twoDigits(minutes) +
           QLatin1Char(':') + twoDigits(seconds);
}

qint64 CountDownThread::timeLeftStr2Long(const QString &text)
{
    const QString t = Utils::trim(text);
    if (t.isEmpty())
        return -1;
    const qsizetype colons = t.count(QLatin1Char(':'));
    if (colons > 1)
        return -1;
    if (colons == 1) {
        const qsizetype at = t.indexOf(QLatin1Char(':'));
        if (t.size() < 3 || at == 0 || at == t.size() - 1)
            return -1;
        const qint64 hhh = wholeNumber(t.left(at));
        const qint64 mm = wholeNumber(t.mid(at + 1));
        if (hhh < 0 || mm < 0 || mm > 59)
            return -1;
        // No upper bound on hours, but the product must not overflow.
        if (hhh > (std::numeric_limits<qint64>::max() / 1000 - 3599) / 3600)
            return -1;
        return (hhh * 3600 + mm * 60) * 1000;
    }
    const qint64 mm = wholeNumber(t);
    if (mm < 0 || mm > 59)
        return -1;
    return mm * 60000;
}

QString CountDownThread::getFormatHelpText()
{
    return QStringLiteral(
        "Time left must be of the form HHH:MM, where\nHHH is the number of hours, greater or equal "
        "to 0;\nMM is the number of minutes, between 0 and 59 inclusively;\nYou may enter minutes "
        "only, between 0 and 59 inclusively.\nIf you enter 0 minute, this will undefine the time "
        "left.\n\n\nExamples:\n45:23 for 45 hours 23 minutes\n2:0 for 2 hours 0 minute\n30 for 0 "
        "hour 30 minutes\n0 to undefine the time left");
}

void CountDownThread::showComponent(QWidget *c)
{
    if (!hmsContainer || !c)
        return;
    if (customShowHide && c->parentWidget() != hmsContainer)
        c->setParent(hmsContainer);
    c->show();
}

void CountDownThread::hideComponent(QWidget *c)
{
    if (!hmsContainer || !c)
        return;
    if (customShowHide && c->parentWidget() == hmsContainer) {
        c->hide();
        c->setParent(nullptr);
        return;
    }
    c->hide();
}
