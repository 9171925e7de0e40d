#pragma once

#include "AuctionStateBuilder.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "ModelLog.h"
#include "Utils.h"

#include <gtest/gtest.h>

#include <memory>

// Reads a built state into a model; the amount settings the state changes are restored by the
// fixture below.
inline QString readState(Data &data, const AuctionStateBuilder &b, bool *streamError = nullptr)
{
    ByteArrayFrameInput in(b.plain());
    return data.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0, streamError);
}

// Captures the model's log lines and keeps the process-wide amount settings of each test apart.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModelLog::setSink([this](const QString &line) { log << line; });
    }
    void TearDown() override
    {
        ModelLog::setSink({});
        Utils::setNbDecimals(0);
        Utils::setThousandsSeparator(QLatin1Char(','));
    }
    bool logContains(const QString &text) const
    {
        for (const QString &l : log)
            if (l.contains(text))
                return true;
        return false;
    }

    QStringList log;
};
