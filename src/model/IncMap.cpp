#include "IncMap.h"

#include "Tokenizer.h"
#include "Utils.h"

#include <cmath>

const QString IncMap::DL = QStringLiteral("|");

const QString IncMap::tableRulesTxt = QStringLiteral(
    "***************\n* TABLE RULES *\n***************\nSuppose p, q, r and x, y, z are 2 consecutive table "
    "lines.\n   p, q, r\n   x, y, z\n\np and q must be such that:\n   p <= q\n   q = p + n X r where n = 0, "
    "1, 2, ...\n\nx and y must be such that:\n   x <= y\n   y = x + n X z where n = 0, 1, 2, ...\n\nq, r "
    "and x must be such that:\n   q + r = x\n\n\n*******************\n* Last table line "
    "*\n*******************\nThe last table line (e.g. 4000000, 2146500000, 500000) must have the\nmidle "
    "value equals\nInteger.MAX_VALUE - 500,000 - 10\ni.e  2,147,483,647 - 500,000 - 10 == 2,146,983,637\nIt "
    "must also be in the form of 4,000,000 + n X 500,000\n2,146,500,000\n\n\n");

namespace {
constexpr double maxAmount = 2147483647.0;

bool isYes(const QString &s)
{
    return Utils::trim(s).compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}

bool isNo(const QString &s)
{
    return Utils::trim(s).compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0;
}
} // namespace

IncMap::IncMap() = default;

IncMap::Line IncMap::parseLine(const QString &line)
{
    Tokenizer tk(line, QStringLiteral(","));
    Line l;
    l.from = Utils::getdouble(tk.nextToken());
    l.to = Utils::getdouble(tk.nextToken());
    l.inc = Utils::getdouble(tk.nextToken());
    return l;
}

bool IncMap::lineRejected(const Line &l, int accepted)
{
    return (accepted != 0 && Utils::zero(l.from)) || Utils::lessThanZero(l.from) ||
           Utils::lessOrEqualZero(l.to) || Utils::lessOrEqualZero(l.inc) || l.from > maxAmount ||
           l.to > maxAmount || l.inc > maxAmount;
}

QString IncMap::readIncMap(const ItemReader &nextItem)
{
    const std::optional<QString> enable = nextItem();
    if (!enable || (!isYes(*enable) && !isNo(*enable)))
        return QStringLiteral("Invalid IncMap data (enableIncMap must be yes or no ).");
    if (isNo(*enable)) {
        enableIncMap = false;
        return QString();
    }
    const std::optional<QString> use = nextItem();
    if (!use || (!isYes(*use) && !isNo(*use)))
        return QStringLiteral("Invalid IncMap data (useIncMap must be yes or no).");

    QVector<double> from, to, inc;
    for (;;) {
        const std::optional<QString> item = nextItem();
        if (!item)
            return QStringLiteral("Invalid data (null) in IncMap data received from server.");
        if (item->startsWith(QStringLiteral("END")))
            break;
        const Line l = parseLine(*item);
        if (lineRejected(l, int(from.size())))
            return QStringLiteral("Invalid number in IncMap data received from server.");
        from.append(l.from);
        to.append(l.to);
        inc.append(l.inc);
    }
    if (from.isEmpty())
        return QStringLiteral(
            "Invalid data (null) in IncMap data received from server (number of element in table is 0).");
    // A table that breaks the rules is refused as a whole: the table in use stays.
    const QString reason = validate(from, to, inc);
    if (!reason.isEmpty())
        return QStringLiteral("Invalid entry in IncMap data received from server: ") + reason;
    fromVal = from;
    toVal = to;
    incVal = inc;
    enableIncMap = true;
    useIncMap = isYes(*use);
    return QString();
}

QString IncMap::readIncMapTmpStr(const QString &text, QString *normalisedOut)
{
    QVector<double> from, to, inc;
    Tokenizer lines(text, DL);
    int lineNo = 0;
    for (std::optional<QString> raw = lines.nextToken(); raw; raw = lines.nextToken()) {
        const QString piece = Utils::trim(*raw);
        if (piece.isEmpty())
            break;
        ++lineNo;
        if (normalisedOut)
            normalisedOut->append(piece + DL);
        const Line l = parseLine(piece);
        if (lineRejected(l, int(from.size())))
            return QStringLiteral("Invalid number in increment table at line ") +
                   Utils::splitNum(qint64(lineNo), false) + QStringLiteral(": ") + piece;
        from.append(l.from);
        to.append(l.to);
        inc.append(l.inc);
    }
    if (from.isEmpty())
        return QStringLiteral("Invalid data (null) in increment table (number of element in table is 0).");
    const QString reason = validate(from, to, inc);
    if (!reason.isEmpty())
        return QStringLiteral("Invalid entry in increment table: ") + reason;
    fromValTmp = from;
    toValTmp = to;
    incValTmp = inc;
    return QString();
}

void IncMap::copyTmpToPermanent()
{
    fromVal = fromValTmp;
    toVal = toValTmp;
    incVal = incValTmp;
}

QString IncMap::validate(const QVector<double> &from, const QVector<double> &to, const QVector<double> &inc)
{
    if (from.size() != to.size() || from.size() != inc.size())
        return QStringLiteral("the table columns have different lengths.");
    for (qsizetype i = 0; i < from.size(); ++i) {
        const QString n = Utils::splitNum(qint64(i + 1), false);
        if (Utils::greater(from[i], to[i]))
            return QStringLiteral("in table entry number ") + n +
                   QStringLiteral(", the 2nd element must be greater or equal to the first element.");
        if (!Utils::zero(Utils::modulo(to[i] - from[i], inc[i])))
            return QStringLiteral("in table entry number ") + n +
                   QStringLiteral(", the 2nd element is not equal to the 1st element plus a multiple of the "
                                  "3rd element.");
        if (i > 0 && !Utils::equal(from[i], to[i - 1] + inc[i - 1]))
            return QStringLiteral("in table entry number ") + Utils::splitNum(qint64(i), false) +
                   QStringLiteral(
                       ", the 2nd element plus the 3rd is not equal to the 1st element of the next "
                       "table entry.");
    }
    return QString();
}

QString IncMap::validateIncMap() const
{
    return validate(fromVal, toVal, incVal);
}

QString IncMap::validateIncMapTmp() const
{
    return validate(fromValTmp, toValTmp, incValTmp);
}

int IncMap::getIndexFromAsking(double x) const
{
    if (!isLoaded() || Utils::less(x, fromVal.first()) || Utils::greater(x, toVal.last()))
        return -1;
    for (qsizetype i = 0; i < fromVal.size(); ++i) {
        if (Utils::lessOrEqual(fromVal[i], x) && Utils::lessOrEqual(x, toVal[i]))
            return Utils::zero(Utils::modulo(x - fromVal[i], incVal[i])) ? int(i) : -1;
    }
    return -1;
}

bool IncMap::validAsking(double x) const
{
    return getIndexFromAsking(x) >= 0;
}

double IncMap::getIncFromAsking(double x) const
{
    const int i = getIndexFromAsking(x);
    return i < 0 ? -1.0 : incVal[i];
}

double IncMap::nextAsking(double x) const
{
    const double inc = getIncFromAsking(x);
    return inc > 0 ? x + inc : -1.0;
}

double IncMap::previousAsking(double x) const
{
    const int i = getIndexFromAsking(x);
    if (i < 0)
        return -1.0;
    if (Utils::equal(x, fromVal[i]))
        return i == 0 ? -1.0 : toVal[i - 1];
    return x - incVal[i];
}

// Computed per line rather than by stepping from the table's start, which gives the same amount but
// would take billions of steps on a table with a fine increment.
double IncMap::getNextValidAsking(double x) const
{
    if (!isLoaded() || Utils::greater(x, toVal.last()))
        return -1.0;
    for (qsizetype i = 0; i < fromVal.size(); ++i) {
        if (Utils::greater(fromVal[i], x))
            return fromVal[i];
        if (!Utils::less(x, toVal[i]))
            continue;
        const double steps = std::floor((x - fromVal[i]) / incVal[i]);
        double a = fromVal[i] + steps * incVal[i];
        while (!Utils::greater(a, x))
            a += incVal[i];
        return a;
    }
    // x is the last "to": the walk's next step leaves the table by one increment.
    return toVal.last() + incVal.last();
}

double IncMap::getPreviousValidAsking(double x) const
{
    if (!isLoaded() || Utils::lessOrEqual(x, fromVal.first()))
        return -1.0;
    if (Utils::greater(x, toVal.last()))
        return toVal.last();
    const double p = previousAsking(x);
    if (p >= 0)
        return p;
    const double next = getNextValidAsking(x);
    if (next <= 0)
        return -1.0;
    return previousAsking(next);
}

QVector<double> IncMap::getAskingList(double x, int n) const
{
    QVector<double> list;
    if (n <= 0 || !validAsking(x))
        return list;
    list.append(x);
    while (list.size() < n) {
        const double v = nextAsking(list.last());
        if (v < 0)
            break;
        list.append(v);
    }
    return list;
}
