#include "ModelTestSupport.h"
#include "ReadZipAs.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>

namespace {

using B = AuctionStateBuilder;

// Counts what the reader takes from the stream, to show that a refused header reads nothing.
class CountingInput : public FrameInput
{
public:
    explicit CountingInput(QByteArray bytes) : inner(std::move(bytes)) {}
    bool readBytes(char *dst, qsizetype n, QString &error) override
    {
        if (!inner.readBytes(dst, n, error))
            return false;
        taken += n;
        return true;
    }
    ByteArrayFrameInput inner;
    qsizetype taken = 0;
};

B sampleState()
{
    B b;
    for (int i = 1; i <= 40; ++i) {
        B::LotDesc l = B::LotDesc::make(B::decimal(i), QStringLiteral("Lot title number ") + B::decimal(i));
        l.bids = {{QStringLiteral("bob"), QStringLiteral("10")},
                  {QStringLiteral("ann"), QStringLiteral("20")}};
        if (i % 4 == 0)
            l.offers = {{QStringLiteral("zed"), QStringLiteral("15")}};
        b.lots << l;
    }
    b.bidders << B::BidderDesc::make(QStringLiteral("bob")) << B::BidderDesc::make(QStringLiteral("ann"));
    b.messages << QStringLiteral("hello");
    b.currencies = QStringLiteral("1.5 CHF,");
    return b;
}

class ZippedState : public ModelTest
{
protected:
    // Runs the zipped reader over zip with the given header; "" or the error buffer.
    QString unzip(const QByteArray &zip, const QString &header, QByteArray *plainOut = nullptr,
                  qsizetype *taken = nullptr)
    {
        CountingInput in(zip);
        QString error;
        std::unique_ptr<ByteArrayFrameInput> out = ReadZipAs::readZippedAuctionState(
            in, header, [this](const QString &s) { status << s; },
            [this](const QString &s) { progress << s; }, error);
        if (taken)
            *taken = in.taken;
        if (!out)
            return error.isEmpty() ? QStringLiteral("(no error text)") : error;
        if (plainOut) {
            plainOut->clear();
            char c;
            QString e;
            while (out->readBytes(&c, 1, e))
                plainOut->append(c);
        }
        return {};
    }

    QStringList status;
    QStringList progress;
};

TEST_F(ZippedState, RoundTripReadsTheSameModel)
{
    const B b = sampleState();
    const QByteArray plain = b.plain();
    const QByteArray zip = b.zipped();
    CountingInput in(zip + QByteArray("next message"));
    QString error;
    std::unique_ptr<ByteArrayFrameInput> unzipped =
        ReadZipAs::readZippedAuctionState(in, B::zippedHeader(plain.size(), zip.size()), {}, {}, error);
    ASSERT_TRUE(unzipped) << error.toStdString();
    EXPECT_EQ(in.taken, zip.size()) << "exactly the zipped bytes, nothing after them";

    Data zipped(true, true, true, false);
    ASSERT_EQ(zipped.readAuctionState(*unzipped, std::make_shared<IncMap>(), {}, {}, 0), "");
    Data direct(true, true, true, false);
    ASSERT_EQ(readState(direct, b), "");

    ASSERT_EQ(zipped.vtLots.size(), 40);
    for (int i = 0; i < 40; ++i) {
        const Lot &a = *zipped.vtLots[i];
        const Lot &c = *direct.vtLots[i];
        EXPECT_EQ(a.lotNo, c.lotNo);
        EXPECT_EQ(a.title, c.title);
        EXPECT_EQ(a.vtBids.size(), c.vtBids.size());
        EXPECT_EQ(a.vtOffers.size(), c.vtOffers.size());
    }
    EXPECT_EQ(zipped.vtRegBidders.size(), 2);
    EXPECT_EQ(zipped.vtMess, direct.vtMess);
    EXPECT_EQ(zipped.vtCurrencyName, QStringList{"CHF"});
    EXPECT_EQ(zipped.auctionStateLen, direct.auctionStateLen);
}

TEST_F(ZippedState, DirectoryEntriesAreSkipped)
{
    const B b = sampleState();
    const QByteArray plain = b.plain();
    const QByteArray zip = b.zipped(true);
    QByteArray out;
    ASSERT_EQ(unzip(zip, B::zippedHeader(plain.size(), zip.size()), &out), "");
    EXPECT_EQ(out, plain);
}

TEST_F(ZippedState, ProgressTextsAndLengthLog)
{
    // Incompressible content makes several read chunks of 4 KiB.
    QByteArray content(20000, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char &c : content)
        c = char(gen.bounded(256));
    const QByteArray zip = B::zip(content);
    ASSERT_GT(zip.size(), 3 * 4096);
    ASSERT_EQ(unzip(zip, QStringLiteral(" 20000 | ") + B::decimal(zip.size()) + QLatin1Char(' ')), "");

    EXPECT_EQ(status, (QStringList{"Connected...", "Uncompressing data..."}));
    QStringList expected{"0 %"};
    const qint64 z = zip.size();
    for (qint64 done = 4096;; done += 4096) {
        done = std::min(done, z);
        expected << B::decimal(done * 100 / z) + " %";
        if (done == z)
            break;
    }
    expected << "100 %"
             << "0 %";
    ASSERT_GE(progress.size(), expected.size() + 1);
    EXPECT_EQ(progress.mid(0, expected.size()), expected);
    EXPECT_EQ(progress.last(), "100 %");

    EXPECT_TRUE(logContains(QStringLiteral("Auction State Unzipped Length (bytes) =         20,000")));
    EXPECT_TRUE(logContains(QStringLiteral("Auction State Zipped Length   (bytes) = ")));
}

TEST_F(ZippedState, ChunkSizeGrowsWithTheArchiveUpTo16KiB)
{
    QByteArray content(900000, Qt::Uninitialized);
    QRandomGenerator gen(3);
    for (char &c : content)
        c = char(gen.bounded(256));
    const QByteArray zip = B::zip(content);
    ASSERT_EQ(unzip(zip, B::zippedHeader(content.size(), zip.size())), "");
    // k = (zipped / 1024) / 20 is above 16 here: chunks of 16 KiB.
    const qint64 z = zip.size();
    EXPECT_EQ(progress.at(1), B::decimal(16384 * 100 / z) + " %");
}

TEST_F(ZippedState, RefusedHeadersReadNothing)
{
    const QByteArray zip = sampleState().zipped();
    const QString invalidZipped =
        QStringLiteral("readZippedAuctionState: invalid number of bytes in input zipped byte array.");
    const QString invalidUnzipped =
        QStringLiteral("readZippedAuctionState: invalid number of bytes in input unzipped byte array.");
    struct Case
    {
        QString header;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("1000|0"), invalidZipped},
        {QStringLiteral("0|0"), invalidZipped},
        {QStringLiteral("1000|-5"), invalidZipped},
        {QStringLiteral("1000|"), invalidZipped},
        {QStringLiteral("garbage"), invalidZipped},
        {QStringLiteral("0|100"), invalidUnzipped},
        {QStringLiteral("x|100"), invalidUnzipped},
        {QStringLiteral("1000|536870913"),
         QStringLiteral(
             "readZippedAuctionState: number of bytes in input zipped byte array is above the limit of "
             "536,870,912 bytes.")},
        {QStringLiteral("536870913|1000"),
         QStringLiteral(
             "readZippedAuctionState: number of bytes in input unzipped byte array is above the limit of "
             "536,870,912 bytes.")},
        {QStringLiteral("9999999999999|1000"),
         QStringLiteral(
             "readZippedAuctionState: number of bytes in input unzipped byte array is above the limit of "
             "536,870,912 bytes.")},
    };
    for (const Case &c : cases) {
        qsizetype taken = -1;
        EXPECT_EQ(unzip(zip, c.header, nullptr, &taken), c.error) << c.header.toStdString();
        EXPECT_EQ(taken, 0) << c.header.toStdString();
    }
}

TEST_F(ZippedState, ContentLongerOrShorterThanAnnouncedFails)
{
    const B b = sampleState();
    const QByteArray plain = b.plain();
    const QByteArray zip = b.zipped();
    const QString shorter = unzip(zip, B::zippedHeader(plain.size() + 1, zip.size()));
    EXPECT_TRUE(shorter.startsWith(QStringLiteral("readZippedAuctionState: the unzipped data is shorter")))
        << shorter.toStdString();
    const QString longer = unzip(zip, B::zippedHeader(plain.size() - 1, zip.size()));
    EXPECT_TRUE(longer.startsWith(QStringLiteral("readZippedAuctionState: the unzipped data is longer")))
        << longer.toStdString();
    QByteArray out;
    EXPECT_EQ(unzip(zip, B::zippedHeader(plain.size(), zip.size()), &out), "");
    EXPECT_EQ(out, plain);
}

TEST_F(ZippedState, BrokenArchivesFailWithAText)
{
    const B b = sampleState();
    const QByteArray plain = b.plain();
    const QByteArray zip = b.zipped();

    // The stream ends before the announced zipped length.
    EXPECT_FALSE(unzip(zip.left(zip.size() / 2), B::zippedHeader(plain.size(), zip.size())).isEmpty());
    // Not a zip at all.
    const QByteArray junk(500, 'x');
    EXPECT_FALSE(unzip(junk, B::zippedHeader(plain.size(), junk.size())).isEmpty());
    // An archive cut inside its compressed data, presented as complete.
    const QByteArray cut = zip.left(zip.size() / 2);
    EXPECT_FALSE(unzip(cut, B::zippedHeader(plain.size(), cut.size())).isEmpty());
    // Damaged compressed data.
    QByteArray damaged = zip;
    for (qsizetype i = 60; i < 200 && i < damaged.size(); ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    EXPECT_FALSE(unzip(damaged, B::zippedHeader(plain.size(), damaged.size())).isEmpty());
}

la_ssize_t appendBytes(struct archive *, void *client, const void *buffer, size_t length)
{
    static_cast<QByteArray *>(client)->append(static_cast<const char *>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

TEST_F(ZippedState, AnArchiveWithOnlyADirectoryHoldsNoState)
{
    QByteArray zip;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_per_block(a, 0);
    archive_write_open(a, &zip, nullptr, appendBytes, nullptr);
    struct archive_entry *e = archive_entry_new();
    archive_entry_set_pathname(e, "only/");
    archive_entry_set_filetype(e, AE_IFDIR);
    archive_entry_set_perm(e, 0755);
    archive_write_header(a, e);
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    EXPECT_EQ(unzip(zip, B::zippedHeader(10, zip.size())),
              "readZippedAuctionState: the zipped data holds no file.");
}

} // namespace

namespace {

// What the test auction server sends is what the session reads: the announcing message, then
// the state in either form.
TEST_F(ZippedState, BuilderAnswersReadBackThroughTheAnnouncingMessage)
{
    const B b = sampleState();
    {
        ByteArrayFrameInput in(b.plainAnswer());
        QString message, error;
        ASSERT_TRUE(in.readFrame(message, error));
        EXPECT_EQ(message, QStringLiteral("t"));
        Data d(true, true, true, false);
        EXPECT_EQ(d.readAuctionState(in, nullptr, {}, {}, 0), "");
        EXPECT_EQ(d.vtLots.size(), 40);
    }
    {
        ByteArrayFrameInput in(b.zippedAnswer(u'\u00AA'));
        QString message, error;
        ASSERT_TRUE(in.readFrame(message, error));
        ASSERT_EQ(message.at(0), QChar(0xAA));
        QString zipError;
        std::unique_ptr<ByteArrayFrameInput> plain =
            ReadZipAs::readZippedAuctionState(in, message.mid(1), {}, {}, zipError);
        ASSERT_TRUE(plain) << zipError.toStdString();
        Data d(true, true, true, false);
        EXPECT_EQ(d.readAuctionState(*plain, nullptr, {}, {}, 0), "");
        EXPECT_EQ(d.vtLots.size(), 40);
        char c;
        EXPECT_FALSE(in.readBytes(&c, 1, error)) << "nothing left after the archive";
    }
}

} // namespace
