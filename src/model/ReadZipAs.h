#pragma once

#include "Data.h"

#include <QString>

#include <memory>

class ByteArrayFrameInput;
class FrameInput;

// Reads the zipped form of the Auction State: the announced number of zip bytes from the input,
// inflated into memory, from which the plain reader then reads.
class ReadZipAs
{
public:
    ReadZipAs() = delete;

    static inline const QString DL = QStringLiteral("|");
    // Both lengths come from the server; nothing larger is accepted before memory is reserved.
    static constexpr qint64 MAX_STATE_BYTES = 512LL * 1024 * 1024;

    // header: unzipped length, "|", zipped length. Returns an input over the unzipped bytes, or
    // nullptr after appending the error text to errorBuffer.
    static std::unique_ptr<ByteArrayFrameInput>
    readZippedAuctionState(FrameInput &input, const QString &header, const Data::ProgressFn &status,
                           const Data::ProgressFn &progress, QString &errorBuffer);
};
