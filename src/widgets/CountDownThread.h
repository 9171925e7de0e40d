#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>

class QLabel;
class QWidget;

// A running "time left" clock in a label. The ticking runs on the GUI thread with a timer; the target
// time is guarded by a lock so that the session and relay threads may ask for the time left at any moment.
class CountDownThread : public QObject
{
    Q_OBJECT
public:
    CountDownThread(bool customShowHide, QWidget *hmsContainer, QLabel *lblHMSTitle, QLabel *lblHMS,
                    bool startNow, QObject *parent = nullptr);
    ~CountDownThread() override;

    // Safe from any thread; the labels are updated on the GUI thread.
    void setTimeLeft(qint64 ms, const QString &caption);
    qint64 getTimeLeft();
    void stopThread();
    void start();
    bool isRunning() const { return running.load(); }
    void setDoRound(bool on) { doRound.store(on); }
    bool getDoRound() const { return doRound.load(); }

    static qint64 timeLeftStr2Long(const QString &text);
    static QString getFormatHelpText();
    // The label text for a whole number of seconds: "[N day(s) ]H:MM:SS".
    static QString hmsText(qint64 seconds);

    void showComponent(QWidget *component);
    void hideComponent(QWidget *component);

    // One pass of the clock, as the timer runs it (public so that owners and tests can refresh now).
    void tick();

private:
    void applyTimeLeft(qint64 target, const QString &caption);

    bool customShowHide;
    QPointer<QWidget> hmsContainer;
    QPointer<QLabel> lblHMSTitle;
    QPointer<QLabel> lblHMS;
    QTimer timer;
    QMutex mutex;
    qint64 targetTime = 0;
    std::atomic<bool> doRound{false};
    std::atomic<bool> mustStop{false};
    std::atomic<bool> running{false};
};
