// Feeds arbitrary text to the percent decoder: it either fails with one of its three messages or
// gives bytes that encode and decode back to themselves.
#include "BaseX.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray bytes;
    QString error;
    if (!BaseX::decode(text, bytes, error)) {
        if (!error.startsWith("BaseX.decode, ") || !bytes.isEmpty())
            std::abort();
        return 0;
    }
    if (bytes.size() > text.size())
        std::abort();
    QByteArray again;
    if (!BaseX::decode(BaseX::encode(bytes), again, error) || again != bytes)
        std::abort();
    return 0;
}
