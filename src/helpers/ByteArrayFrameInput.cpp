#include "ByteArrayFrameInput.h"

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

qsizetype ByteArrayFrameInput::position() const
{
    return pos;
}
