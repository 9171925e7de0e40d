#include "SunAudioFixture.h"

QByteArray SunAudioFixture::make(int n, const std::function<qint16(int)> &sample)
{
    QByteArray b;
    auto be32 = [&b](quint32 v) {
        for (int s = 24; s >= 0; s -= 8)
            b.append(char((v >> s) & 0xFF));
    };
    b.append(".snd");
    be32(24);             // header size
    be32(quint32(n * 2)); // data size
    be32(3);              // 16-bit linear
    be32(8000);
    be32(1);
    for (int i = 0; i < n; ++i) {
        const qint16 v = sample(i);
        b.append(char((v >> 8) & 0xFF));
        b.append(char(v & 0xFF));
    }
    return b;
}
