#include "StateCorpus.h"

#include "AuctionStateBuilder.h"

#include <QRandomGenerator>
#include <QStringList>

#include <functional>

namespace {

using B = AuctionStateBuilder;

const QStringList WORDS = {QString(),
                           QString(),
                           QString(),
                           QStringLiteral(" "),
                           QStringLiteral("a"),
                           QStringLiteral("A"),
                           QStringLiteral("b"),
                           QStringLiteral("yes"),
                           QStringLiteral("no"),
                           QStringLiteral("YES"),
                           QStringLiteral("No"),
                           QStringLiteral("1.0"),
                           QStringLiteral("0.0"),
                           QStringLiteral("0"),
                           QStringLiteral("2"),
                           QStringLiteral("12.5"),
                           QStringLiteral("x y"),
                           QStringLiteral("\u00e9t\u00e9 \u20ac"),
                           QStringLiteral("  pad "),
                           QStringLiteral("(SOLD)"),
                           QStringLiteral("P"),
                           QStringLiteral("SET")};

class Maker
{
public:
    explicit Maker(quint32 seed) : g(seed) {}

    StateCorpus::State make();

private:
    int pick(int n) { return n <= 1 ? 0 : int(g.bounded(n)); }
    bool chance(int perMille) { return int(g.bounded(1000)) < perMille; }
    QString from(const QStringList &l) { return l[pick(int(l.size()))]; }
    bool fault() { return chance(faultRate); }

    // One column of a list of records: the value of record i.
    std::function<QString(int)> column(const QStringList &values, int n)
    {
        const int mode = pick(7);
        const QString constant = from(values);
        const int cut = pick(n + 1);
        switch (mode) {
        case 0:
            return [](int) { return QString(); };
        case 1:
            return [constant](int) { return constant; };
        case 2:
            return [this, values](int) { return this->from(values); };
        case 3: // empty at first
            return [this, values, cut](int i) { return i < cut ? QString() : this->from(values); };
        case 4: // rare
            return [this, values](int) { return chance(50) ? this->from(values) : QString(); };
        case 5: // empty at the end
            return [this, values, cut](int i) { return i >= cut ? QString() : this->from(values); };
        default: // unique texts
            return [this](int i) {
                return QStringLiteral("u") + B::decimal(i) + (chance(100) ? QStringLiteral(" ") : QString());
            };
        }
    }

    QString lotNo(int i);
    QString lotRecord(int i, const QStringList &numbers,
                      const std::vector<std::function<QString(int)>> &cols);
    QString offerLine();
    QStringList bidLines();
    QString bidderRecord(int i, const std::vector<std::function<QString(int)>> &cols);
    QString bidderName(int k);
    void damage(QByteArray &bytes);

    QRandomGenerator g;
    int faultRate = 0;
    QStringList lotNumbers;
    QStringList names;
};

QString Maker::lotNo(int i)
{
    QString n = B::decimal(i + 1);
    switch (pick(12)) {
    case 0:
        n += QStringLiteral("A");
        break;
    case 1:
        n += QStringLiteral("a");
        break;
    case 2:
        n = QStringLiteral(" ") + n;
        break;
    case 3:
        n += QStringLiteral("[[002]]");
        break;
    case 4:
        n += QStringLiteral("\u00e9");
        break;
    case 5:
        n = QStringLiteral("LONGLOTNUMBER") + n;
        break;
    default:
        break;
    }
    if (!lotNumbers.isEmpty() && fault()) {
        // The number of a lot before, in any case.
        const QString before = from(lotNumbers);
        n = chance(500) ? before.toLower() : before.toUpper();
    }
    lotNumbers << n;
    return n;
}

QString Maker::lotRecord(int i, const QStringList &numbers,
                         const std::vector<std::function<QString(int)>> &cols)
{
    QStringList f;
    for (int k = 0; k < 31; ++k)
        f << cols[size_t(k)](i);
    f[0] = lotNo(i);
    const QStringList reals = {QStringLiteral("1.0"), QStringLiteral("0"), QStringLiteral("2.5"),
                               QStringLiteral("3")};
    const QStringList ints = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                              QString(),           QStringLiteral("x"), QStringLiteral("7")};
    const QStringList badReals = {QStringLiteral("-1"), QStringLiteral("x"), QStringLiteral("-0.5")};
    // Numbers that do not read are -1, which only the two quantities refuse.
    for (int k : {14, 17})
        f[k] = fault() ? from(badReals) : from(reals);
    for (int k : {19, 23, 25})
        f[k] = numbers.contains(B::decimal(k)) ? from(ints) : f[k];
    if (numbers.contains(QStringLiteral("28")))
        f[28] = from({QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("YES"), QString(),
                      QStringLiteral("y")});
    if (!lotNumbers.isEmpty() && chance(60)) {
        f[22] = chance(800) ? from(lotNumbers) : f[0];
        f[21] = from({QStringLiteral("SET"), QStringLiteral("GROUP"), QString(), QStringLiteral("set")});
    }
    if (fault()) {
        const int keep = 1 + pick(30);
        f = f.mid(0, keep);
    }
    QString record = f.join(QLatin1Char('|'));
    // Without the delimiter after it, an empty last field is no field.
    if (!fault())
        record += QLatin1Char('|');
    if (chance(20))
        record += QStringLiteral("extra|");
    return record;
}

QString Maker::offerLine()
{
    if (!chance(300))
        return QString();
    QStringList entries;
    QStringList used;
    const int n = 1 + pick(4);
    for (int e = 0; e < n; ++e) {
        QString name = names.isEmpty() ? QStringLiteral("z") : from(names);
        if (used.contains(name.toUpper()) && !fault())
            continue;
        used << name.toUpper();
        QStringList parts{name,
                          fault()
                              ? from({QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("x")})
                              : from({QStringLiteral("10"), QStringLiteral("95.5"), QStringLiteral("1e3")}),
                          fault() ? from({QStringLiteral("0"), QStringLiteral("-1")})
                                  : from({QStringLiteral("1"), QStringLiteral("2.5")}),
                          fault() ? QStringLiteral("maybe")
                                  : from({QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("YES"),
                                          QStringLiteral("No")}),
                          fault() ? from({QStringLiteral("-1"), QStringLiteral("x")})
                                  : from({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("12")})};
        if (fault())
            parts = parts.mid(0, pick(5));
        if (chance(50))
            parts << QStringLiteral("more");
        entries << parts.join(QLatin1Char(','));
    }
    return entries.join(QLatin1Char('|'));
}

QStringList Maker::bidLines()
{
    QStringList lines;
    const int frames = chance(30) ? 10 + pick(30) : pick(4);
    for (int f = 0; f < frames; ++f) {
        QStringList entries;
        const int n = 1 + pick(6);
        for (int e = 0; e < n; ++e) {
            const QString name = names.isEmpty() || chance(20) ? QString() : from(names);
            const QString amount =
                from({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("150"),
                      QStringLiteral("12.5"), QStringLiteral("0"), B::decimal(pick(5000))});
            if (fault())
                entries << from({name, name + QLatin1Char(','), QString()});
            else
                entries << name + QLatin1Char(',') + amount + (chance(30) ? QStringLiteral(",x") : QString());
        }
        lines << entries.join(QLatin1Char('|'));
    }
    return lines;
}

QString Maker::bidderName(int k)
{
    QString n = QStringLiteral("bidder") + B::decimal(k);
    if (chance(100))
        n = n.toUpper();
    if (chance(30))
        n = QStringLiteral(" ") + n + QStringLiteral(" ");
    if (!names.isEmpty() && chance(50))
        n = chance(500) ? from(names).toUpper() : from(names); // the same bidder again
    names << n;
    return n;
}

QString Maker::bidderRecord(int i, const std::vector<std::function<QString(int)>> &cols)
{
    QStringList f;
    for (int k = 0; k < 27; ++k)
        f << cols[size_t(k)](i);
    f[0] = bidderName(i);
    f[22] = from({QStringLiteral("A"), QStringLiteral("G"), QStringLiteral("P"), QStringLiteral("g"),
                  QStringLiteral(" P "), QString(), QStringLiteral("X")});
    if (fault())
        f = f.mid(0, 1 + pick(26));
    QString record = f.join(QLatin1Char('|'));
    if (!fault())
        record += QLatin1Char('|');
    return record;
}

void Maker::damage(QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const int kind = pick(1000);
    if (kind < 60) {
        bytes.truncate(pick(int(bytes.size())));
    } else if (kind < 90) {
        bytes[pick(int(bytes.size()))] = char(g.bounded(256));
    } else if (kind < 110) {
        // An invalid lead byte in place of a letter.
        for (int tries = 0; tries < 50; ++tries) {
            const int at = pick(int(bytes.size()));
            if (bytes[at] >= 'a' && bytes[at] <= 'z') {
                bytes[at] = char(0xFF);
                break;
            }
        }
    }
}

StateCorpus::State Maker::make()
{
    StateCorpus::State out;
    B b;
    const int rate = pick(10);
    faultRate = rate < 6 ? 0 : rate < 9 ? 2 : 30;
    out.useOffers = chance(700);
    const int size = pick(1000);
    const int nbLots = size < 700   ? pick(13)
                       : size < 950 ? 13 + pick(188)
                       : size < 995 ? 201 + pick(800)
                                    : 1501 + pick(2500);
    const int nbBidders = chance(100) ? nbLots / 2 + pick(3000) : pick(nbLots < 30 ? 30 : 300);
    b.nbDecimals = from({QStringLiteral("0"), QStringLiteral("2")});
    if (fault())
        b.currLotIdx = from({QStringLiteral("x"), QStringLiteral("-1"), QStringLiteral("99")});
    else
        b.currLotIdx = B::decimal(nbLots == 0 ? -1 : pick(nbLots));

    for (int k = 0; k < nbBidders; ++k)
        names << QStringLiteral("bidder") + B::decimal(k);
    QStringList numbers;
    for (int k : {14, 17, 19, 23, 25, 28})
        if (chance(600))
            numbers << B::decimal(k);
    std::vector<std::function<QString(int)>> lotCols;
    for (int k = 0; k < 31; ++k)
        lotCols.push_back(column(WORDS, nbLots));
    for (int i = 0; i < nbLots; ++i) {
        B::LotDesc l;
        l.rawRecord = lotRecord(i, numbers, lotCols);
        l.rawOfferLine = offerLine();
        l.rawBidLines = bidLines();
        b.lots << l;
    }
    if (out.useOffers)
        b.offersFlag = fault() ? QStringLiteral("NO") : from({QStringLiteral("YES"), QStringLiteral("yes")});
    else
        b.offersFlag = fault() ? QStringLiteral("YES") : from({QStringLiteral("NO"), QStringLiteral("no")});
    b.writeOfferLines = out.useOffers;
    if (chance(300))
        b.currencies = QStringLiteral("1.1 EUR,0.8 GBP,");
    for (int i = 0; i < int(g.bounded(4)); ++i)
        b.messages << from(WORDS);

    names.clear();
    std::vector<std::function<QString(int)>> bidderCols;
    for (int k = 0; k < 27; ++k)
        bidderCols.push_back(column(WORDS, nbBidders));
    for (int i = 0; i < nbBidders; ++i) {
        B::BidderDesc d;
        d.rawRecord = bidderRecord(i, bidderCols);
        b.bidders << d;
    }
    const int nbLoggedIn = pick(25);
    for (int i = 0; i < nbLoggedIn; ++i)
        b.loggedIn << (names.isEmpty() || chance(200) ? QStringLiteral("guest") + B::decimal(pick(9))
                                                      : from(names));
    for (int i = 0, n = pick(8); i < n; ++i)
        b.onBehalf << QStringLiteral("ob") + B::decimal(pick(6)) +
                          (chance(300) ? QStringLiteral(" ") : QString());
    if (fault())
        b.nbLotsText = from({QStringLiteral("-1"), QStringLiteral("x"), B::decimal(nbLots + 1),
                             B::decimal(std::max(0, nbLots - 1))});
    if (fault())
        b.nbRegBiddersText = from({QStringLiteral("-3"), B::decimal(nbBidders + 2)});
    if (fault())
        b.nbLoggedInText = from({QStringLiteral("-1"), B::decimal(nbLoggedIn + 3)});
    if (fault())
        b.nbMessagesText = QStringLiteral("-1");
    if (fault())
        b.nbOnBehalfText = QStringLiteral("-2");
    out.bytes = b.plain();
    if (chance(150))
        damage(out.bytes);
    return out;
}

} // namespace

StateCorpus::State StateCorpus::make(quint32 seed)
{
    return Maker(seed).make();
}
