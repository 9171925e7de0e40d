// Messages, auctioneers, settings and current-lot information of the model.
#include "Data.h"

#include "Tokenizer.h"
#include "Utils.h"

static bool equalsIgnoreCase(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

int Data::addMess(const QString &text)
{
    std::lock_guard guard(mutex);
    vtMess.append(text);
    return static_cast<int>(vtMess.size()) - 1;
}

int Data::delMess(const QString &text)
{
    std::lock_guard guard(mutex);
    const qsizetype idx = vtMess.indexOf(text);
    if (idx >= 0)
        vtMess.removeAt(idx);
    return static_cast<int>(idx);
}

QString Data::replaceMessages(const QString &text)
{
    std::lock_guard guard(mutex);
    QStringList messages;
    Tokenizer tok(text, DL);
    while (std::optional<QString> t = tok.nextToken()) {
        const QString m = Utils::trim(*t);
        if (m.startsWith(Utils::dbPermanentBidderMessagesPrefix))
            return QStringLiteral("You can't add a message that starts with ^^^");
        messages.append(m);
    }
    vtMess = messages;
    return {};
}

bool Data::installBidderPermanentMessages(const QString &text)
{
    std::lock_guard guard(mutex);
    QString line1;
    QString line2;
    QStringList messages;
    const bool result = Utils::parseBidderPermanentMessages(
        text, line1, line2, messages, std::optional<QStringList>(vtBidderPermanentMessages));
    vtBidderPermanentMessages = messages;
    bidderPermanentLine1 = line1;
    bidderPermanentLine2 = line2;
    return result;
}

void Data::updateAuctioneersList(const QString &text)
{
    std::lock_guard guard(mutex);
    vtAuctioneers.clear();
    const QString t = Utils::trim(text);
    if (t.isEmpty())
        return;
    Tokenizer entries(t, DL);
    while (std::optional<QString> entry = entries.nextToken()) {
        if (entry->isEmpty())
            continue;
        Tokenizer parts(*entry, DL2);
        AuctioneerInfo info;
        info.auctioneername = parts.nextToken().value_or(QString());
        info.realName = parts.nextToken().value_or(QString());
        vtAuctioneers.append(info);
    }
}

int Data::nbRealAuctioneers() const
{
    std::lock_guard guard(mutex);
    int n = 0;
    for (const AuctioneerInfo &a : vtAuctioneers) {
        if (!Utils::isValidBridgeAuctioneerName(a.auctioneername).isEmpty())
            ++n;
    }
    return n;
}

QString Data::parseSettingsString(const QString &text)
{
    std::lock_guard guard(mutex);
    Tokenizer tok(text, DL);
    QString f[13];
    bool present[13] = {};
    for (int i = 0; i < 13; ++i) {
        std::optional<QString> t = tok.nextToken();
        if (!t)
            break;
        f[i] = *t;
        present[i] = true;
    }
    const qint64 max = present[11] ? Utils::getlong(f[11]) : -1;
    if (!present[11] || max < 0 || max > 2147483647)
        return QStringLiteral("An arror occured while receiving the auction data:\nInvalid maximum number of "
                              "concurrently logged in bidders: ") +
               f[11];
    QList<double> rates;
    QStringList names;
    const QString err = Utils::getCurrenciesFromString(f[12], rates, names);
    if (!err.isEmpty())
        return err;
    basePaddleNumberStr = f[0];
    internetBidderAlias = f[1];
    onSiteBidderAlias = f[2];
    grInfoInHtml = f[3];
    soundLogin = f[4];
    soundBid = f[5];
    shouldEmail = f[6];
    emailFrom = f[7];
    emailRcpt = f[8];
    smtp = f[9];
    smtpPortStr = f[10];
    maxusr = static_cast<int>(max);
    vtCurrencyVal = rates;
    vtCurrencyName = names;
    return {};
}

void Data::setAutoPlayAudioVideo(const QString &text)
{
    std::lock_guard guard(mutex);
    autoPlayAudioVideo = equalsIgnoreCase(text, QStringLiteral("true"));
}

void Data::setEnableAudioVideoForApprovedBidderOnly(const QString &text)
{
    std::lock_guard guard(mutex);
    enableAudioVideoForApprovedBidderOnly = equalsIgnoreCase(text, QStringLiteral("true"));
}

void Data::setLiveAudioLinkNo(const QString &text)
{
    std::lock_guard guard(mutex);
    liveAudioLinkNo = text;
}

void Data::setLiveVideoLinkNo(const QString &text)
{
    std::lock_guard guard(mutex);
    liveVideoLinkNo = text;
}

QString Data::getCurrentInfo(const QString &lotNo) const
{
    std::lock_guard guard(mutex);
    const LotPtr lot = getLot(lotNo);
    if (!lot)
        return {};
    const QString number = Utils::trim(lot->lotNo);
    QString f1 = number;
    QString f2;
    if (!number.isEmpty() && Utils::isLetter(number.back())) {
        if (number.size() < 2)
            return {};
        f1 = number.chopped(1);
        f2 = number.back();
    }
    if (f1.isEmpty())
        return {};
    const double highBid = Utils::getdouble(lot->highBid);
    const QString f3 = Utils::greaterOrEqualZero(highBid) ? Utils::splitDouble(highBid) : QStringLiteral("0");
    QString f4 = lot->highBidder;
    if (const BidderPtr bidder = getBidderData(lot->highBidder))
        f4 += QLatin1Char('-') + bidder->paddleNumber;
    const bool inGroup = lot->isGroup();
    QString s;
    s += f1 + DL + f2 + DL + f3 + DL + f4 + DL;
    s += (inGroup ? f1 : QString()) + DL + (inGroup ? f2 : QString()) + DL;
    s += (inGroup ? Utils::splitNum(static_cast<qint64>(lot->grNbLots), false) : QStringLiteral("0")) + DL;
    s += lot->status + DL;
    return s;
}

QString Data::getCurrentInfo() const
{
    std::lock_guard guard(mutex);
    const LotPtr lot = getCurrentLot();
    if (!lot)
        return {};
    return getCurrentInfo(lot->lotNo);
}
