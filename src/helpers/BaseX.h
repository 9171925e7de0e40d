#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The strict percent codec of the HTTP tunnel's request lines: ASCII letters and digits stand for
// themselves, "+" for a blank, "%" and two upper-case hexadecimal digits for any other byte.
class BaseX
{
public:
    // False with one of the three decoder messages on malformed text; out is then unchanged.
    static bool decode(const QString &text, QByteArray &out, QString &error);
    static QString encode(const QByteArray &bytes);
    // The upper-case hexadecimal digit of value 0..15; a null QChar and the error otherwise.
    static QChar getChar(int value, QString *error = nullptr);
    // 0..15 for "0".."9" and "A".."F"; -1 and the error otherwise.
    static int getValue(QChar c, QString *error = nullptr);
};
