#pragma once

#include <QString>

// A source of frames and raw bytes: the session's connection, or bytes in memory.
class FrameInput
{
public:
    virtual ~FrameInput() = default;

    // Reads exactly n bytes into dst; false + error text at end of stream or on a read error.
    virtual bool readBytes(char *dst, qsizetype n, QString &error) = 0;

    // Reads one whole frame (length + payload) and decodes it; false + error text on end of stream,
    // read error or malformed bytes. A malformed payload is consumed whole, so the next frame can
    // still be read. text is unchanged on failure.
    bool readFrame(QString &text, QString &error);

    // As readFrame, but decodes into text's own storage when text is not shared and has room, so
    // that a reader of many frames allocates nothing per frame; text's value is unspecified after a
    // failure. The default reads through readBytes; an input holding its bytes may decode in place.
    virtual bool readFrameInto(QString &text, QString &error);
};
