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

// An input that only knows readBytes, as the session's connection: it reads frames through the
// general path of FrameInput.
class BytesOnlyInput : public FrameInput
{
public:
    explicit BytesOnlyInput(QByteArray data) : in(std::move(data)) {}
    bool readBytes(char *dst, qsizetype n, QString &error) override { return in.readBytes(dst, n, error); }
    qsizetype position() const { return in.position(); }

private:
    ByteArrayFrameInput in;
};

struct Read
{
    bool ok;
    QString text;
    QString error;
    qsizetype position;
};

// Every frame of data, read into one reused text, and the failure that ends them.
template <typename Input>
QList<Read> readAllInto(const QByteArray &data)
{
    Input in(data);
    QList<Read> out;
    QString text;
    for (int guard = 0; guard < 100; ++guard) {
        QString error;
        const bool ok = in.readFrameInto(text, error);
        out.append({ok, ok ? text : QString(), error, in.position()});
        if (!ok && in.position() == data.size())
            break;
        if (!ok && error.startsWith("End of data"))
            break;
    }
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

TEST(ByteArrayFrameInput, ReadingIntoOneTextMatchesTheGeneralPathFrameByFrame)
{
    const QString big = QString(3000, QChar(0x00E9)) + "end"; // past the general path's buffer on the stack
    QByteArray data = frames({"first", big, "", QString(QChar(0xA8)) + "2|lots", "short"});
    data.append('\0').append('\2').append(char(0xC2)).append('A'); // malformed, then one more frame
    data += frames({"after"});
    // Whole, and cut inside the header and inside the payload of the last frame.
    for (const QByteArray &input : {data, data.left(data.size() - 1), data.left(data.size() - 6)}) {
        const QList<Read> fast = readAllInto<ByteArrayFrameInput>(input);
        const QList<Read> general = readAllInto<BytesOnlyInput>(input);
        ASSERT_EQ(fast.size(), general.size());
        for (qsizetype i = 0; i < fast.size(); ++i) {
            EXPECT_EQ(fast[i].ok, general[i].ok) << i;
            EXPECT_EQ(fast[i].text, general[i].text) << i;
            EXPECT_EQ(fast[i].error, general[i].error) << i;
            EXPECT_EQ(fast[i].position, general[i].position) << i;
        }
        EXPECT_EQ(fast.value(1).text, big);
        EXPECT_TRUE(fast.value(5).error.startsWith("Malformed frame")) << fast.value(5).error.toStdString();
    }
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
