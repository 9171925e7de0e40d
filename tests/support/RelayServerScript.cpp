#include "RelayServerScript.h"

#include <algorithm>

namespace {

constexpr char16_t remoteBidderFlag = 0x9E;
constexpr char16_t remoteBidderLogin = 0x9F;

} // namespace

QString RelayServerScript::loginAnswerEnvelope(const QString &name, const QString &answerText)
{
    return QString(QChar(remoteBidderFlag)) + QChar(remoteBidderLogin) + name + QLatin1Char('|') + answerText;
}

QString RelayServerScript::delivery(const QString &name, const QString &message)
{
    return QString(QChar(remoteBidderFlag)) + QLatin1Char('0') + name + QLatin1Char('|') + message;
}

QString RelayServerScript::answerFor(const QString &name)
{
    const QString answer = loginAnswers.value(name.toUpper(), QStringLiteral("A") + name + QLatin1Char('|'));
    if (answer.startsWith(QLatin1Char('A')) || answer.startsWith(QLatin1Char('G')) ||
        answer.startsWith(QLatin1Char('P')))
        bidders.insert(name.toUpper());
    return loginAnswerEnvelope(name, answer);
}

QStringList RelayServerScript::answer(const QString &envelope)
{
    std::function<void(const QString &)> notify;
    QStringList out;
    {
        std::lock_guard lock(mutex);
        record.append(envelope);
        notify = observer;
        if (envelope.size() < 3 || envelope.at(0).unicode() != remoteBidderFlag)
            return {};
        const QString body = envelope.mid(2);
        const qsizetype bar = body.indexOf(QLatin1Char('|'));
        const QString name = bar < 0 ? QString() : body.left(bar);
        const QString rest = bar < 0 ? QString() : body.mid(bar + 1);
        if (envelope.at(1).unicode() == remoteBidderLogin) {
            ++logins;
            if (!ignoreLogins) {
                if (holdUntil > 0) {
                    held.append(name);
                    if (held.size() >= holdUntil) {
                        holdUntil = 0;
                        for (auto it = held.crbegin(); it != held.crend(); ++it)
                            out.append(answerFor(*it));
                        held.clear();
                    }
                } else {
                    out.append(answerFor(name));
                }
            }
        } else if (rest == QLatin1String("m")) {
            bidders.remove(name.toUpper());
        }
    }
    if (notify)
        notify(envelope);
    return out;
}

void RelayServerScript::setLoginAnswer(const QString &name, const QString &answerText)
{
    std::lock_guard lock(mutex);
    loginAnswers.insert(name.toUpper(), answerText);
}

void RelayServerScript::holdLoginAnswers(int n)
{
    std::lock_guard lock(mutex);
    holdUntil = n;
    held.clear();
}

void RelayServerScript::setIgnoreLogins(bool on)
{
    std::lock_guard lock(mutex);
    ignoreLogins = on;
}

void RelayServerScript::setObserver(std::function<void(const QString &)> fn)
{
    std::lock_guard lock(mutex);
    observer = std::move(fn);
}

QStringList RelayServerScript::envelopes() const
{
    std::lock_guard lock(mutex);
    return record;
}

int RelayServerScript::envelopeCount() const
{
    std::lock_guard lock(mutex);
    return int(record.size());
}

QStringList RelayServerScript::loggedIn() const
{
    std::lock_guard lock(mutex);
    QStringList names(bidders.cbegin(), bidders.cend());
    std::sort(names.begin(), names.end());
    return names;
}

int RelayServerScript::loginRequests() const
{
    std::lock_guard lock(mutex);
    return logins;
}
