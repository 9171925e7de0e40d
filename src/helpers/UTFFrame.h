#pragma once

#include <QByteArray>
#include <QString>

// One frame of the server protocol: a 2-byte big-endian byte count, then the text in modified
// UTF-8 (U+0000 as C0 80; every UTF-16 unit as 1..3 bytes; surrogates encoded one by one).
// The decoder accepts exactly what the encoder writes, so decode and encode are inverses.
class UTFFrame
{
public:
    static constexpr qsizetype MAX_FRAME_BYTES = 65535;

    // Bytes of the modified UTF-8 form of text.
    static qsizetype encodedLength(const QString &text);
    // Appends length + bytes to out. Returns false and leaves out unchanged when the form exceeds
    // MAX_FRAME_BYTES.
    static bool appendFrame(QByteArray &out, const QString &text);
    // Decodes one frame's payload (without the length). Returns false with an error text and leaves
    // out unchanged on malformed bytes: a truncated sequence, a bad continuation byte, a 4-byte or
    // invalid lead byte, a raw zero byte or an overlong form other than C0 80.
    static bool decode(const char *data, qsizetype size, QString &out, QString *error = nullptr);
    // As decode, but writes into out's own storage when out is not shared and has room, so that a
    // reader of many frames allocates nothing per frame. out's value is unspecified after a failure.
    static bool decodeInto(const char *data, qsizetype size, QString &out, QString *error = nullptr);
};
