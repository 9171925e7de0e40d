#include "ByteArrayFrameInput.h"

#include "UTFFrame.h"

#include <cstring>
#include <utility>

ByteArrayFrameInput::ByteArrayFrameInput(QByteArray data) : bytes(std::move(data)) {}

bool ByteArrayFrameInput::readBytes(char *dst, qsizetype n, QString &error)
{
    if (n < 0) {
        error = QStringLiteral("Invalid read of %1 bytes").arg(n);
        return false;
    }
    const qsizetype left = bytes.size() - pos;
    if (n > left) {
        error = QStringLiteral("End of data: %1 bytes wanted at byte %2, %3 left").arg(n).arg(pos).arg(left);
        return false;
    }
    if (n > 0)
        std::memcpy(dst, bytes.constData() + pos, size_t(n));
    pos += n;
    return true;
}

bool ByteArrayFrameInput::readFrameInto(QString &text, QString &error)
{
    const qsizetype left = bytes.size() - pos;
    const unsigned char *at = reinterpret_cast<const unsigned char *>(bytes.constData()) + pos;
    const qsizetype length = left >= 2 ? (qsizetype(at[0]) << 8) | at[1] : 0;
    // A frame cut short fails as the general path does, with its texts.
    if (left < 2 || left - 2 < length)
        return FrameInput::readFrameInto(text, error);
    pos += 2 + length;
    return UTFFrame::decodeInto(bytes.constData() + pos - length, length, text, &error);
}

qsizetype ByteArrayFrameInput::position() const
{
    return pos;
}
