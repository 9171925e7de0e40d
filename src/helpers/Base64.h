#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Base64 of RFC 4648 (section 4 alphabet, "=" padding, no line breaks).
class Base64
{
public:
    static QString encode(const QByteArray &bytes);
    // The four characters for the up to three bytes from offset; empty when offset is outside bytes.
    static QString encodeBlock(const QByteArray &bytes, qsizetype offset);
    // The inverse of encode; empty for a text that is not Base64 (bad character, bad padding).
    static QByteArray decode(const QString &text);
    // The alphabet character of a 6-bit value, '?' for any other value.
    static QChar getChar(int value);
    // 0..63 for an alphabet character, 0 for '=', -1 for any other character.
    static int getValue(QChar c);
};
