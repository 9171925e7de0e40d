#include "Base64.h"

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

QString Base64::encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString Base64::encodeBlock(const QByteArray &bytes, qsizetype offset)
{
    if (offset < 0 || offset >= bytes.size())
        return QString();
    return QString::fromLatin1(bytes.mid(offset, 3).toBase64());
}

QByteArray Base64::decode(const QString &text)
{
    // Only whole groups of four with the padding at the very end are the inverse of encode.
    if (text.size() % 4 != 0)
        return QByteArray();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool padding =
            c == u'=' && i >= text.size() - 2 && (i == text.size() - 1 || text[i + 1] == u'=');
        if (!padding && (c == u'=' || getValue(c) < 0))
            return QByteArray();
    }
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

QChar Base64::getChar(int value)
{
    if (value < 0 || value > 63)
        return QChar(u'?');
    return QChar(char16_t(ALPHABET[value]));
}

int Base64::getValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'+')
        return 62;
    if (u == u'/')
        return 63;
    if (u == u'=')
        return 0;
    return -1;
}
