#pragma once

#include "FrameInput.h"

#include <QByteArray>

// FrameInput over bytes held in memory (an unzipped Auction State, tests).
class ByteArrayFrameInput : public FrameInput
{
public:
    explicit ByteArrayFrameInput(QByteArray bytes);

    // A read past the end fails and consumes nothing.
    bool readBytes(char *dst, qsizetype n, QString &error) override;
    // Decodes straight from the bytes held, without copying the payload first.
    bool readFrameInto(QString &text, QString &error) override;
    qsizetype position() const;

private:
    const QByteArray bytes;
    qsizetype pos = 0;
};
