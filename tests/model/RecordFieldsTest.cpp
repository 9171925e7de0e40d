#include "RecordFields.h"
#include "Tokenizer.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList tokens(const QString &record)
{
    QStringList out;
    Tokenizer t(record, QStringLiteral("|"));
    while (auto token = t.nextToken())
        out << *token;
    return out;
}

QStringList viaNext(const QString &record)
{
    QStringList out;
    RecordFields fields(record, u'|');
    QStringView field;
    while (fields.next(field))
        out << field.toString();
    return out;
}

// The fields taken max at a time, then the rest one by one.
QStringList viaSplit(const QString &record, qsizetype max)
{
    QStringList out;
    RecordFields fields(record, u'|');
    QStringView some[40];
    const qsizetype got = fields.split(some, max);
    EXPECT_LE(got, max);
    for (qsizetype i = 0; i < got; ++i)
        out << some[i].toString();
    QStringView field;
    while (fields.next(field))
        out << field.toString();
    return out;
}

} // namespace

// The fast splitter reads 16, then 8 units at a time: delimiters at every place of a block, at the ends
// and in runs, and a limit reached inside a block, must give the fields of the general one.
TEST(RecordFields, SplitsAsTheTokenizerDoesWhereverTheDelimitersFall)
{
    QStringList records = {"",
                           "|",
                           "||",
                           "a",
                           "a|",
                           "|a",
                           "a||b",
                           "a|b|",
                           QString(8, u'|'),
                           QString(9, u'|'),
                           QString(16, u'|'),
                           QString(17, u'|'),
                           QString(33, u'|'),
                           QString(7, u'x') + "|" + QString(8, u'y') + "|",
                           "\u00e9|\u20ac||x"};
    QRandomGenerator gen(7);
    for (int r = 0; r < 300; ++r) {
        QString record;
        const int length = int(gen.bounded(70));
        for (int i = 0; i < length; ++i)
            record += gen.bounded(4) == 0 ? QChar(u'|') : QChar(char16_t(u'a' + gen.bounded(26)));
        records << record;
    }
    for (const QString &record : records) {
        const QStringList expected = tokens(record);
        EXPECT_EQ(viaNext(record), expected) << record.toStdString();
        for (qsizetype max : {0, 1, 3, 8, 15, 16, 17, 31, 40})
            EXPECT_EQ(viaSplit(record, max), expected) << record.toStdString() << " max " << max;
        EXPECT_EQ(RecordFields::count(record, u'|'), record.count(u'|')) << record.toStdString();
        for (qsizetype from = 0; from <= record.size(); ++from) {
            const qsizetype at = record.indexOf(u'|', from);
            ASSERT_EQ(RecordFields::find(record, from, u'|'), at < 0 ? record.size() : at) << from;
        }
    }
}

TEST(RecordFields, SameComparesEveryUnit)
{
    const QString base = QStringLiteral("abcdefghijk\u00e9");
    for (qsizetype n = 0; n <= base.size(); ++n) {
        const QString a = base.left(n);
        EXPECT_TRUE(RecordFields::same(a, QString(a)));
        for (qsizetype i = 0; i < n; ++i) {
            QString b = a;
            b[i] = QChar(b[i].unicode() ^ 0x100);
            EXPECT_FALSE(RecordFields::same(a, b)) << n << " " << i;
        }
        EXPECT_FALSE(RecordFields::same(a, a + QLatin1Char('x'))) << n;
    }
    EXPECT_TRUE(RecordFields::same(QString(), QStringLiteral("")));
}
