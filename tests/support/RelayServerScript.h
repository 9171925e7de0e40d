#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// The server's side of the console's relay for the test auction server: it answers the envelopes that carry
// relay bidders' traffic as the auction server would. A login request gets its login answer (by default
// "A" + name + "|", accepted), a logout removes the bidder; every envelope is recorded. Thread-safe.
class RelayServerScript
{
public:
    // The frames the server sends back for one envelope from the console (none for most).
    QStringList answer(const QString &envelope);

    // The answer text for the login of name (any case), e.g. "j" to refuse it.
    void setLoginAnswer(const QString &name, const QString &answerText);
    // Logins are not answered until n of them have arrived; then all of them are answered back to back, in
    // one write, last request first.
    void holdLoginAnswers(int n);
    // Login requests get no answer at all (a server that never answers).
    void setIgnoreLogins(bool on);
    // Called with each envelope as it arrives (on the server's session thread).
    void setObserver(std::function<void(const QString &envelope)> fn);

    // Every envelope received, in order.
    QStringList envelopes() const;
    int envelopeCount() const;
    // The bidders logged in through the relay, as the server sees them (upper-cased names).
    QStringList loggedIn() const;
    int loginRequests() const;

    // The envelopes of the server's answers and deliveries.
    static QString loginAnswerEnvelope(const QString &name, const QString &answerText);
    static QString delivery(const QString &name, const QString &message); // name "": every relay bidder

private:
    QString answerFor(const QString &name);

    mutable std::mutex mutex;
    QStringList record;
    QHash<QString, QString> loginAnswers; // upper-cased name
    QSet<QString> bidders;
    QStringList held;
    int holdUntil = 0;
    int logins = 0;
    bool ignoreLogins = false;
    std::function<void(const QString &)> observer;
};
