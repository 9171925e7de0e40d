#include "OfferSection.h"
#include "OneOffer.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <random>

namespace {

using Check = OfferSection::Check;

// A lot's offers as "name=amount/qtyOri/isPriceEachOri/seqNo" texts, in the lot's order.
QStringList offersOf(const Lot &lot)
{
    QStringList out;
    for (const auto &o : lot.vtOffers)
        out << QStringLiteral("%1=%2/%3/%4/%5")
                   .arg(o->bidderName)
                   .arg(o->amount)
                   .arg(o->qtyOri)
                   .arg(o->isPriceEachOri)
                   .arg(o->seqNo);
    return out;
}

QString distinctOffers(int n)
{
    QStringList entries;
    for (int k = 0; k < n; ++k)
        entries << QStringLiteral("b%1,%2.0,1.0,yes,%1").arg(k).arg(10 + k);
    return entries.join(u'|');
}

} // namespace

// The check meets the faults in the order adding the offers meets them, names compared as the lot's
// lookup compares them (upper-cased), past the few names it compares one by one too; the offers
// before the fault are kept.
TEST(OfferSection, TheCheckStopsAtTheFirstFaultAndKeepsTheOffersBeforeIt)
{
    struct Case
    {
        QString frame;
        Check::Fault fault;
        QString what;
        qsizetype kept;
    };
    const Case cases[] = {
        {QStringLiteral("a,10,1,yes,1|b,12,2,no,2"), Check::NONE, {}, 2},
        {QStringLiteral("a,10,1,YES,1"), Check::NONE, {}, 1},
        {QStringLiteral("a,10,1,yes,1|A,12,1,no,2"), Check::SAME_BIDDER, QStringLiteral("A"), 1},
        {QStringLiteral("\u00e9,1,1,yes,1|\u00c9,2,1,yes,2"), Check::SAME_BIDDER, QStringLiteral("\u00c9"),
         1},
        {distinctOffers(20) + QStringLiteral("|B13,5,1,yes,99"), Check::SAME_BIDDER, QStringLiteral("B13"),
         20},
        {distinctOffers(8) + QStringLiteral("|B7,5,1,yes,99"), Check::SAME_BIDDER, QStringLiteral("B7"), 8},
        {distinctOffers(20).toUpper() + QStringLiteral("|b13,5,1,yes,99"), Check::SAME_BIDDER,
         QStringLiteral("b13"), 20},
        {distinctOffers(30), Check::NONE, {}, 30},
        {QStringLiteral("a,10,1,yes,1|b,0,1,yes,2"), Check::AMOUNT, QStringLiteral("0"), 1},
        {QStringLiteral("a,x,0,yes,1"), Check::AMOUNT, QStringLiteral("x"), 0},
        {QStringLiteral("a,5,0,yes,1"), Check::QTY_ORI, QStringLiteral("0"), 0},
        {QStringLiteral("a,5,1,maybe,1"), Check::PRICE_EACH, QStringLiteral("maybe"), 0},
        {QStringLiteral("a,5,1,yes,-1"), Check::SEQ_NO, QStringLiteral("-1"), 0},
        // (The parts are counted before the name is looked up.)
        {QStringLiteral("a,5,1,yes,1|a,5,1"), Check::NOT_AN_OFFER, QStringLiteral("a,5,1"), 1},
        {QStringLiteral("a,5,1,yes,1|b,5,1"), Check::NOT_AN_OFFER, QStringLiteral("b,5,1"), 1},
    };
    for (const Case &c : cases) {
        QList<std::shared_ptr<Lot>> lots{std::make_shared<Lot>()};
        lots[0]->lotNo = QStringLiteral("7");
        OfferSection section(lots);
        QString frame = c.frame;
        const Check check = section.add(0, frame);
        EXPECT_EQ(check.fault, c.fault) << c.frame.toStdString();
        EXPECT_EQ(check.what.toString(), c.what) << c.frame.toStdString();
        // The section keeps its own copy: the buffer is overwritten at once, as the reader's is.
        frame.fill(u'#');
        section.apply();
        EXPECT_EQ(lots[0]->vtOffers.size(), c.kept) << c.frame.toStdString();
        for (const auto &o : lots[0]->vtOffers)
            EXPECT_EQ(o->lotNo, QStringLiteral("7"));
    }
}

// Offers made on threads, a lot or a few per part, are the ones made on one thread, in each lot's
// order (equal amounts keep their arrival order).
TEST(OfferSection, LotsGetTheSameOffersOnThreadsAsOnOne)
{
    std::mt19937 gen(5);
    QStringList frames;
    for (int lot = 0; lot < 400; ++lot) {
        QStringList entries;
        const int count = std::uniform_int_distribution<int>(0, 12)(gen);
        for (int k = 0; k < count; ++k)
            entries << QStringLiteral("b%1,%2.0,%3,%4,%5")
                           .arg(lot * 20 + k)
                           .arg(std::uniform_int_distribution<int>(1, 5)(gen))
                           .arg(std::uniform_int_distribution<int>(1, 3)(gen))
                           .arg(k % 3 == 0 ? QStringLiteral("no") : QStringLiteral("Yes"))
                           .arg(k);
        frames << entries.join(u'|');
    }
    const auto readAll = [&](qsizetype unitsPerPart, int threads) {
        QList<std::shared_ptr<Lot>> lots;
        for (int i = 0; i < frames.size(); ++i)
            lots << std::make_shared<Lot>();
        const qsizetype units = OfferSection::unitsPerPart;
        const int most = OfferSection::maxThreads;
        OfferSection::unitsPerPart = unitsPerPart;
        OfferSection::maxThreads = threads;
        {
            OfferSection section(lots);
            for (int i = 0; i < frames.size(); ++i) {
                if (!frames[i].isEmpty())
                    EXPECT_EQ(section.add(i, frames[i]).fault, Check::NONE);
            }
            section.apply();
        }
        OfferSection::unitsPerPart = units;
        OfferSection::maxThreads = most;
        QList<QStringList> out;
        for (const auto &lot : lots)
            out << offersOf(*lot);
        return out;
    };
    const QList<QStringList> alone = readAll(qsizetype(1) << 40, 1);
    qsizetype total = 0;
    for (const QStringList &l : alone)
        total += l.size();
    ASSERT_GT(total, 2000);
    EXPECT_EQ(readAll(1, 4), alone);
    EXPECT_EQ(readAll(300, 3), alone);
}
