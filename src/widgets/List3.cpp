#include "List3.h"

#include "Utils.h"

namespace {
constexpr int minAmountWidth = 13;
const QString onSite = QStringLiteral("On Site");
// The amount, two separator characters and "On Site".
constexpr int onSiteTail = 9;
} // namespace

List3::List3(int rows, bool multipleSelections, int usage, bool useStdList, QWidget *parent)
    : List3(rows, multipleSelections, usage, useStdList, false, parent)
{}

List3::List3(int rows, bool multipleSelections, int usage, bool useStdList, bool displayZeroAsBlank,
             QWidget *parent)
    : ListSS(rows, multipleSelections, useStdList, parent), displayZeroAsBlank(displayZeroAsBlank),
      usage(usage), trailingLength(usage == USAGE_BIDS ? 16 : 14)
{}

int List3::getMaxAmountLength() const
{
    std::lock_guard lock(listLock);
    return maxAmountLength;
}

QString List3::amountField(const QString &amount)
{
    const int len = int(amount.size());
    if (len < maxAmountLength)
        return amount.rightJustified(maxAmountLength, u' ');
    if (len == maxAmountLength)
        return amount;
    if (countItems() > 0) {
        prependToAll(len - maxAmountLength);
        maxAmountLength = len;
        return amount;
    }
    QString padded = len < minAmountWidth ? amount.rightJustified(minAmountWidth, u' ') : amount;
    maxAmountLength = int(padded.size());
    return padded;
}

void List3::addAsking(const QString &text)
{
    addAsking(text, -1);
}

void List3::addAsking(const QString &text, int index)
{
    std::lock_guard lock(listLock);
    if (countItems() == 0)
        maxAmountLength = 0;
    if (text.contains(u'?')) {
        addItem(text, index);
        return;
    }
    addItem(amountField(Utils::replaceZeroFractionByBlanks(Utils::trim(text), false)), index);
}

void List3::addIncrement(const QString &text)
{
    addIncrement(text, -1);
}

void List3::addIncrement(const QString &text, int index)
{
    std::lock_guard lock(listLock);
    if (countItems() == 0)
        maxAmountLength = 0;
    const QString t = Utils::trim(text);
    QString row;
    if (!t.contains(u'-')) {
        row = Utils::replaceZeroFractionByBlanks(t, false) + u' ';
    } else {
        // Taken to end with its "-": the zero fraction is blanked before it.
        row = Utils::replaceZeroFractionByBlanks(t.left(t.size() - 1), false);
        row += row.contains(u'-') ? u' ' : u'-';
    }
    addItem(amountField(row), index);
}

QString List3::amountBidderRow(const QString &text)
{
    QString t = Utils::trim(text).isEmpty() ? QString(QLatin1String("")) : Utils::trimRight(text);
    QString amount, bidder;
    if (t.endsWith(onSite)) {
        if (t.size() < onSiteTail)
            return t; // no room for an amount and its separators
        amount = t.left(t.size() - onSiteTail);
        bidder = t.mid(t.size() - onSiteTail);
    } else {
        const qsizetype p = t.lastIndexOf(u' ');
        if (p < 0)
            return t; // no bidder part
        // Two blanks before the bidder are kept as the separator, except before a "*" name.
        const bool twoBlanks = p > 0 && t.at(p - 1) == u' ' && t.at(p + 1) != u'*';
        const qsizetype cut = twoBlanks ? p - 1 : p;
        amount = t.left(cut);
        bidder = t.mid(cut);
    }
    amount = Utils::replaceZeroFractionByBlanks(amount, false);
    if (displayZeroAsBlank && amount == QLatin1String("0"))
        amount = QStringLiteral(" ");
    return amountField(amount) + bidder;
}

void List3::addAmountBidder(const QString &text)
{
    addAmountBidder(text, -1);
}

void List3::addAmountBidder(const QString &text, int index)
{
    std::lock_guard lock(listLock);
    if (countItems() == 0)
        maxAmountLength = 0;
    addItem(amountBidderRow(text), index);
}

void List3::replaceAmountBidder(const QString &text, int index)
{
    std::lock_guard lock(listLock);
    if (index < 0 || index >= countItems())
        return;
    replaceItem(amountBidderRow(text), index);
}

void List3::delAsking(int index)
{
    std::lock_guard lock(listLock);
    delItem(index);
}

void List3::clear()
{
    std::lock_guard lock(listLock);
    ListSS::clear();
    maxAmountLength = 0;
}

QString List3::getAmountOnly(const QString &row)
{
    QString t = Utils::trim(row);
    if (t.endsWith(onSite)) {
        t = Utils::trim(t.left(t.size() - onSite.size()));
    } else {
        const qsizetype p = t.lastIndexOf(u' ');
        if (p >= 0)
            t = Utils::trim(t.left(p));
    }
    return t.isEmpty() ? QStringLiteral("0") : t;
}
