#include "BaseX.h"

#include <utility>

namespace {

bool isAsciiAlnum(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

constexpr char HEX[] = "0123456789ABCDEF";

} // namespace

bool BaseX::decode(const QString &text, QByteArray &out, QString &error)
{
    const qsizetype length = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    QByteArray bytes;
    bytes.reserve(length);
    for (qsizetype i = 0; i < length;) {
        const char16_t c = s[i];
        if (isAsciiAlnum(c)) {
            bytes.append(char(c));
            ++i;
        } else if (c == u'+') {
            bytes.append(' ');
            ++i;
        } else if (c == u'%') {
            if (i + 2 >= length) {
                error = QStringLiteral(
                    "BaseX.decode, '%' not followed by 2 hex digits (input string too short).");
                return false;
            }
            const int high = hexValue(s[i + 1]);
            const int low = hexValue(s[i + 2]);
            if (high < 0 || low < 0) {
                error = QStringLiteral("BaseX.decode, '%' not followed by 2 hex digits.");
                return false;
            }
            bytes.append(char(16 * high + low));
            i += 3;
        } else {
            error = QStringLiteral("BaseX.decode, invalid character in input string.");
            return false;
        }
    }
    out = std::move(bytes);
    return true;
}

QString BaseX::encode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (isAsciiAlnum(u)) {
            text += QChar(char16_t(u));
        } else if (u == ' ') {
            text += QChar(u'+');
        } else {
            text += QChar(u'%');
            text += QChar(char16_t(HEX[u >> 4]));
            text += QChar(char16_t(HEX[u & 0xF]));
        }
    }
    return text;
}

QChar BaseX::getChar(int value, QString *error)
{
    if (value < 0 || value > 15) {
        if (error)
            *error = QStringLiteral("BaseX.getChar, invalid 4-bit value");
        return QChar();
    }
    return QChar(char16_t(HEX[value]));
}

int BaseX::getValue(QChar c, QString *error)
{
    const int value = hexValue(c.unicode());
    if (value < 0 && error)
        *error = QStringLiteral("BaseX.getValue, invalid hexadecimal character");
    return value;
}
