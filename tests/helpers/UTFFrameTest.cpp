#include "UTFFrame.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray frameOf(const QString &text)
{
    QByteArray out;
    EXPECT_TRUE(UTFFrame::appendFrame(out, text));
    return out;
}

QString decoded(const QByteArray &payload, bool *ok = nullptr)
{
    QString out;
    QString error;
    const bool good = UTFFrame::decode(payload.constData(), payload.size(), out, &error);
    if (ok)
        *ok = good;
    else
        EXPECT_TRUE(good) << error.toStdString();
    return out;
}

} // namespace

TEST(UTFFrame, KnownForms)
{
    struct Case
    {
        QString text;
        QByteArray payload;
    } cases[] = {
        {QString(), QByteArray()},
        {QString(QChar(0x0000)), bytes({0xC0, 0x80})},
        {QString(QChar(0x0001)), bytes({0x01})},
        {QString(QChar(0x007F)), bytes({0x7F})},
        {QString(QChar(0x0080)), bytes({0xC2, 0x80})},
        {QString(QChar(0x0092)), bytes({0xC2, 0x92})},
        {QString(QChar(0x00A8)), bytes({0xC2, 0xA8})},
        {QString(QChar(0x07FF)), bytes({0xDF, 0xBF})},
        {QString(QChar(0x0800)), bytes({0xE0, 0xA0, 0x80})},
        {QString(QChar(0xFFFF)), bytes({0xEF, 0xBF, 0xBF})},
        // U+1F528 travels as its two halves, three bytes each.
        {QString::fromUtf8("\xF0\x9F\x94\xA8"), bytes({0xED, 0xA0, 0xBD, 0xED, 0xB4, 0xA8})},
        {QString::fromUtf8("s|ZIP"), QByteArray("s|ZIP")},
    };
    for (const auto &c : cases) {
        const QByteArray frame = frameOf(c.text);
        ASSERT_EQ(frame.size(), 2 + c.payload.size());
        EXPECT_EQ(uchar(frame[0]), c.payload.size() >> 8);
        EXPECT_EQ(uchar(frame[1]), c.payload.size() & 0xFF);
        EXPECT_EQ(frame.mid(2), c.payload) << c.payload.toHex().toStdString();
        EXPECT_EQ(UTFFrame::encodedLength(c.text), c.payload.size());
        EXPECT_EQ(decoded(c.payload), c.text);
    }
}

TEST(UTFFrame, EveryUtf16UnitRoundTripsOnItsOwn)
{
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString text{QChar(char16_t(u))};
        const QByteArray frame = frameOf(text);
        const int expected = (u >= 1 && u <= 0x7F) ? 1 : (u <= 0x7FF ? 2 : 3);
        ASSERT_EQ(frame.size(), 2 + expected) << u;
        ASSERT_EQ(UTFFrame::encodedLength(text), expected) << u;
        ASSERT_EQ(decoded(frame.mid(2)), text) << u;
    }
}

// The wide paths take 8 or 16 units at a time: every unit, and every width boundary at every offset,
// must come out the same inside a long text as on its own.
TEST(UTFFrame, EveryUnitInsideLongTextsAtEveryOffset)
{
    const QString pad(40, QChar('a'));
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString text = pad + QChar(char16_t(u)) + pad;
        const QByteArray alone = frameOf(QString(QChar(char16_t(u)))).mid(2);
        const QByteArray frame = frameOf(text);
        ASSERT_EQ(frame.mid(2), pad.toLatin1() + alone + pad.toLatin1()) << u;
        ASSERT_EQ(UTFFrame::encodedLength(text), frame.size() - 2) << u;
        ASSERT_EQ(decoded(frame.mid(2)), text) << u;
    }
    const char16_t edges[] = {0x0000, 0x0001, 0x007F, 0x0080, 0x0081, 0x00FF, 0x0100, 0x07FF,
                              0x0800, 0x0FFF, 0x1000, 0xD800, 0xDFFF, 0xFFFE, 0xFFFF};
    for (char16_t u : edges) {
        for (int offset = 0; offset <= 40; ++offset) {
            const QString text = QString(offset, QChar('b')) + QChar(u) + QString(40 - offset, QChar('c'));
            const QByteArray alone = frameOf(QString(QChar(u))).mid(2);
            const QByteArray frame = frameOf(text);
            ASSERT_EQ(frame.mid(2), QByteArray(offset, 'b') + alone + QByteArray(40 - offset, 'c'))
                << int(u) << " at " << offset;
            ASSERT_EQ(decoded(frame.mid(2)), text) << int(u) << " at " << offset;
        }
    }
}

// Without U+0000 and surrogates the modified form is plain UTF-8, which gives an independent oracle;
// random lengths and mixes cross the wide (16 at a time) paths at every offset.
TEST(UTFFrame, MixedTextsMatchUtf8AcrossBlockBoundaries)
{
    QRandomGenerator rng(20261227);
    for (int round = 0; round < 3000; ++round) {
        const int length = int(rng.bounded(80));
        const int asciiShare = int(rng.bounded(101));
        QString text;
        for (int i = 0; i < length; ++i) {
            if (int(rng.bounded(100)) < asciiShare) {
                text += QChar(char16_t(1 + rng.bounded(0x7F)));
            } else {
                char16_t u;
                do
                    u = char16_t(0x80 + rng.bounded(0x10000 - 0x80));
                while (u >= 0xD800 && u <= 0xDFFF);
                text += QChar(u);
            }
        }
        const QByteArray utf8 = text.toUtf8();
        const QByteArray frame = frameOf(text);
        ASSERT_EQ(frame.mid(2), utf8) << round;
        ASSERT_EQ(UTFFrame::encodedLength(text), utf8.size()) << round;
        ASSERT_EQ(decoded(utf8), text) << round;
    }
}

TEST(UTFFrame, NulAndSurrogatesInsideLongTexts)
{
    QString text = QString(40, QChar('a')) + QChar(0) + QString(20, QChar('b')) + QChar(0xD83D) +
                   QChar(0xDD28) + QChar(0xDC00) + QString(17, QChar('c')) + QChar(0);
    const QByteArray frame = frameOf(text);
    EXPECT_EQ(frame.size() - 2, 40 + 2 + 20 + 9 + 17 + 2);
    EXPECT_EQ(frame.mid(2, 40), QByteArray(40, 'a'));
    EXPECT_EQ(frame.mid(42, 2), bytes({0xC0, 0x80}));
    EXPECT_EQ(decoded(frame.mid(2)), text);
}

TEST(UTFFrame, LargestFrameIsSentAndOneByteMoreIsRefused)
{
    QByteArray out("kept");
    const QString largest(65535, QChar('x'));
    ASSERT_TRUE(UTFFrame::appendFrame(out, largest));
    ASSERT_EQ(out.size(), 4 + 2 + 65535);
    EXPECT_EQ(out.left(4), "kept");
    EXPECT_EQ(uchar(out[4]), 0xFF);
    EXPECT_EQ(uchar(out[5]), 0xFF);
    EXPECT_EQ(decoded(out.mid(6)), largest);

    const QByteArray before = out;
    const QString tooLong[] = {
        QString(65536, QChar('x')), QString(21845, QChar(0x20AC)) + QChar('x'), // 65535 + 1
        QString(32767, QChar(0x00E9)) + QChar(0),                               // 65534 + 2
    };
    for (const QString &text : tooLong) {
        EXPECT_EQ(UTFFrame::encodedLength(text), 65536);
        EXPECT_FALSE(UTFFrame::appendFrame(out, text));
        EXPECT_EQ(out, before);
    }
    EXPECT_TRUE(UTFFrame::appendFrame(out, QString(21845, QChar(0x20AC))));
}

TEST(UTFFrame, LengthOfHugeTextsDoesNotOverflowItsCounters)
{
    EXPECT_EQ(UTFFrame::encodedLength(QString(200000, QChar(0x0800))), 600000);
    EXPECT_EQ(UTFFrame::encodedLength(QString(200000, QChar(0))), 400000);
    EXPECT_EQ(UTFFrame::encodedLength(QString(200001, QChar('a'))), 200001);
}

TEST(UTFFrame, MalformedPayloadsAreErrorsAndChangeNothing)
{
    const QByteArray longAscii(37, 'a');
    const QByteArray cases[] = {
        bytes({0xC2}),                         // truncated 2-byte
        bytes({0xE2, 0x82}),                   // truncated 3-byte
        bytes({0xE2}),                         // truncated 3-byte
        bytes({0xC2, 0x41}),                   // bad continuation
        bytes({0xE2, 0x41, 0xAC}),             // bad continuation (second)
        bytes({0xE2, 0x82, 0x41}),             // bad continuation (third)
        bytes({0xC2, 0xC2, 0x80}),             // lead where a continuation belongs
        bytes({0x80}),                         // lone continuation
        bytes({0xBF, 0x41}),                   // lone continuation
        bytes({0xF0, 0x9F, 0x94, 0xA8}),       // 4-byte form
        bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), // 5-byte form
        bytes({0xFF}),
        bytes({0xFE}),
        bytes({0x00}),             // raw zero: U+0000 is C0 80
        bytes({0x41, 0x00, 0x42}), // raw zero inside text
        bytes({0xC0, 0x81}),       // overlong U+0001
        bytes({0xC1, 0xBF}),       // overlong U+007F
        bytes({0xE0, 0x80, 0x80}), // overlong U+0000
        bytes({0xE0, 0x81, 0x81}), // overlong U+0041
        bytes({0xE0, 0x9F, 0xBF}), // overlong U+07FF
        longAscii + bytes({0xC3}),
        longAscii + bytes({0x80}) + longAscii,
        longAscii + bytes({0x00}) + longAscii,
        QByteArray(16, 'a') + bytes({0xE2, 0x82}),
    };
    for (const QByteArray &payload : cases) {
        QString out = QStringLiteral("unchanged");
        QString error;
        EXPECT_FALSE(UTFFrame::decode(payload.constData(), payload.size(), out, &error))
            << payload.toHex().toStdString();
        EXPECT_EQ(out, "unchanged");
        EXPECT_TRUE(error.startsWith("Malformed frame: ")) << error.toStdString();
    }
    QString out;
    EXPECT_FALSE(UTFFrame::decode(bytes({0xC2}).constData(), 1, out)); // no error text wanted
    EXPECT_FALSE(UTFFrame::decode(nullptr, 3, out));
    EXPECT_FALSE(UTFFrame::decode("a", -1, out));
}

TEST(UTFFrame, ErrorNamesTheFaultAndItsPlace)
{
    struct Case
    {
        QByteArray payload;
        const char *error;
    } cases[] = {
        {QByteArray("abc") + bytes({0xE2, 0x82}), "Malformed frame: truncated sequence at byte 3"},
        {QByteArray("ab") + bytes({0xC2, 0x20}), "Malformed frame: bad continuation byte at byte 3"},
        {bytes({0xF0, 0x9F, 0x94, 0xA8}), "Malformed frame: 4-byte or invalid lead byte at byte 0"},
        {bytes({0xC0, 0x81}), "Malformed frame: overlong form at byte 0"},
        // Faults inside the eight-byte steps that follow the sixteen-byte blocks.
        {QByteArray("abc") + bytes({0xC3, 0x28}) + "defgh",
         "Malformed frame: bad continuation byte at byte 4"},
        {QByteArray(16, 'a') + "bcdefg" + bytes({0xC3, 0xA9, 0x80}) + "xyzxyzxy",
         "Malformed frame: continuation byte without a lead byte at byte 24"},
        {QByteArray(16, 'a') + bytes({0xE2, 0x82, 0xAC}) + "abcd" + bytes({0x00}) + "efghijkl",
         "Malformed frame: raw zero byte (U+0000 must be C0 80) at byte 23"},
    };
    for (const auto &c : cases) {
        QString out;
        QString error;
        EXPECT_FALSE(UTFFrame::decode(c.payload.constData(), c.payload.size(), out, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(UTFFrame, DecodeOfEmptyPayloadGivesEmptyText)
{
    QString out = "old";
    EXPECT_TRUE(UTFFrame::decode(nullptr, 0, out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(UTFFrame, DecodingIntoAReusedBufferGivesWhatDecodeGivesAndSparesCopies)
{
    // Longer, shorter, empty, multi-byte and long again: the buffer grows, shrinks and is reused.
    const QString texts[] = {QString(300, QLatin1Char('x')) + QStringLiteral("\u00e9\u20ac"),
                             QStringLiteral("ab"),
                             QString(),
                             QStringLiteral("\u00e9\u20ac|\u0000|z"),
                             QString(70, QChar(0x20AC)),
                             QStringLiteral("end")};
    QString buffer;
    QStringList copies;
    for (const QString &text : texts) {
        const QByteArray payload = frameOf(text).mid(2);
        ASSERT_TRUE(UTFFrame::decodeInto(payload.constData(), payload.size(), buffer));
        EXPECT_EQ(buffer, decoded(payload));
        EXPECT_EQ(buffer, text);
        copies << buffer; // shares the buffer: the next decode must not write into it
    }
    for (qsizetype i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copies[i], texts[i]) << i;

    // A malformed payload is refused into a reused buffer too.
    QString error;
    const QByteArray bad = QByteArray(20, 'a') + bytes({0xC2, 0x41});
    EXPECT_FALSE(UTFFrame::decodeInto(bad.constData(), bad.size(), buffer, &error));
    EXPECT_EQ(error, "Malformed frame: bad continuation byte at byte 21");
}
