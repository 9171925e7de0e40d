#include "ByteArrayFrameInput.h"
#include "UTFFrame.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QByteArray frames(const QStringList &texts)
{
    QByteArray out;
    for (const QString &t : texts)
        EXPECT_TRUE(UTFFrame::appendFrame(out, t));
    return out;
}

} // namespace

TEST(ByteArrayFrameInput, ReadsFramesInOrderThenReportsTheEnd)
{
    const QString big = QString(3000, QChar(0x00E9)) + "end"; // past the small on-stack buffer
    const QStringList texts = {"s|ZIP", "", QString(QChar(0xA8)) + "2|lots", big, QString(QChar(0))};
    const QByteArray data = frames(texts);
    ByteArrayFrameInput in(data);
    for (const QString &expected : texts) {
        QString text;
        QString error;
        ASSERT_TRUE(in.readFrame(text, error)) << error.toStdString();
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(in.position(), data.size());
    QString text = "kept";
    QString error;
    EXPECT_FALSE(in.readFrame(text, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(text, "kept");
}

TEST(ByteArrayFrameInput, TruncatedFramesFail)
{
    const QByteArray whole = frames({"hello"});
    for (int cut = 1; cut < whole.size(); ++cut) {
        ByteArrayFrameInput in(whole.left(cut));
        QString text = "kept";
        QString error;
        EXPECT_FALSE(in.readFrame(text, error)) << cut;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(text, "kept");
    }
}

TEST(ByteArrayFrameInput, MalformedPayloadIsConsumedSoTheNextFrameReads)
{
    QByteArray data;
    data.append('\0').append('\2').append(char(0xC2)).append('A');
    data += frames({"next"});
    ByteArrayFrameInput in(data);
    QString text;
    QString error;
    EXPECT_FALSE(in.readFrame(text, error));
    EXPECT_TRUE(error.startsWith("Malformed frame"));
    EXPECT_EQ(in.position(), 4);
    ASSERT_TRUE(in.readFrame(text, error));
    EXPECT_EQ(text, "next");
}

TEST(ByteArrayFrameInput, RawReadsAreExactAndConsumeNothingWhenShort)
{
    ByteArrayFrameInput in(QByteArray("abcdef"));
    char buf[8] = {};
    QString error;
    ASSERT_TRUE(in.readBytes(buf, 0, error));
    ASSERT_TRUE(in.readBytes(buf, 4, error));
    EXPECT_EQ(QByteArray(buf, 4), "abcd");
    EXPECT_EQ(in.position(), 4);
    EXPECT_FALSE(in.readBytes(buf, 3, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(in.position(), 4);
    EXPECT_FALSE(in.readBytes(buf, -1, error));
    ASSERT_TRUE(in.readBytes(buf, 2, error));
    EXPECT_EQ(QByteArray(buf, 2), "ef");
    EXPECT_EQ(in.position(), 6);
}
