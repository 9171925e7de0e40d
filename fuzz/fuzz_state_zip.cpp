// Feeds arbitrary bytes to the zipped Auction State reader: the first three bytes give the
// announced unzipped length (big-endian), the rest are the zipped bytes. What the zipped reader
// returns is then read as a plain state.
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "ModelLog.h"
#include "ReadZipAs.h"
#include "Utils.h"

#include <QByteArray>

#include <charconv>
#include <cstdint>
#include <cstdlib>

static QString decimal(qint64 n)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return QString::fromLatin1(buf, res.ptr - buf);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ModelLog::setSink([](const QString &) {});
    if (size < 3)
        return 0;
    const qint64 unzipped = (qint64(data[0]) << 16) | (qint64(data[1]) << 8) | qint64(data[2]);
    const QByteArray zip(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3));
    ByteArrayFrameInput in(zip);
    QString error;
    const QString header = decimal(unzipped) + QLatin1Char('|') + decimal(zip.size());
    std::unique_ptr<ByteArrayFrameInput> plain = ReadZipAs::readZippedAuctionState(in, header, {}, {}, error);
    if (!plain) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    Data model(true, true, true, false);
    model.readAuctionState(*plain, std::make_shared<IncMap>(), {}, {}, 0);
    if (model.vtLots.size() != model.htLots.size() || model.vtRegBidders.size() != model.htRegBidders.size())
        std::abort();
    Utils::setNbDecimals(0);
    Utils::setThousandsSeparator(QLatin1Char(','));
    return 0;
}
