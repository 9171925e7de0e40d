#include "PictureFixture.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace {

// 0 background, 1 band, 2 disc, 3 frame: the four colours of both forms.
int shapeAt(int x, int y, int w, int h)
{
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        return 3;
    const int dx = x - w / 2, dy = y - h / 2;
    const int r = std::min(w, h) / 3;
    if (dx * dx + dy * dy <= r * r)
        return 2;
    return (y * 4 / h) % 2;
}

void appendWord(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

} // namespace

QByteArray PictureFixture::jpeg(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int s = shapeAt(x, y, width, height);
            const QColor c = s == 3   ? QColor(Qt::black)
                             : s == 2 ? QColor(Qt::white)
                                      : colour.lighter(100 + (s ? 40 : 0) + 60 * x / std::max(1, width));
            line[x] = c.rgb();
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return buffer.data();
}

QByteArray PictureFixture::gif(int width, int height, const QColor &colour)
{
    QByteArray out("GIF89a");
    appendWord(out, width);
    appendWord(out, height);
    out.append(char(0x81)); // global colour table of 4 entries
    out.append(char(0));
    out.append(char(0));
    const QColor table[4] = {colour, colour.darker(140), QColor(Qt::white), QColor(Qt::black)};
    for (const QColor &c : table) {
        out.append(char(c.red()));
        out.append(char(c.green()));
        out.append(char(c.blue()));
    }
    out.append(',');
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, width);
    appendWord(out, height);
    out.append(char(0));
    // Minimum code size 2, codes of 3 bits: a clear code before every two pixels keeps the table from
    // growing, so that no code ever needs a fourth bit (4 is clear, 5 the end).
    out.append(char(2));
    QByteArray data;
    quint32 bits = 0;
    int nbits = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << nbits;
        nbits += 3;
        while (nbits >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            nbits -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (n++ % 2 == 0)
                put(4);
            put(shapeAt(x, y, width, height));
        }
    put(5);
    if (nbits > 0)
        data.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(';');
    return out;
}
