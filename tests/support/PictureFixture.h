#pragma once

#include <QByteArray>
#include <QColor>

// Small lot pictures for tests and the test auction server, drawn pixel by pixel (no fonts needed):
// a gradient in the given colour with a disc in the middle, as JPEG or as a four-colour GIF.
class PictureFixture
{
public:
    static QByteArray jpeg(int width, int height, const QColor &colour);
    static QByteArray gif(int width, int height, const QColor &colour);
};
