#include "Picture.h"

int Picture::status() const
{
    std::lock_guard lock(mutex);
    return flags;
}

QImage Picture::image() const
{
    std::lock_guard lock(mutex);
    return pixels;
}

QSize Picture::size() const
{
    std::lock_guard lock(mutex);
    return pixels.size();
}

void Picture::setLoaded(const QImage &image)
{
    std::lock_guard lock(mutex);
    pixels = image;
    flags = WIDTH | HEIGHT | PROPERTIES | ALLBITS;
}

void Picture::setFailed()
{
    std::lock_guard lock(mutex);
    pixels = QImage();
    flags = ERROR | ABORT;
}

void Picture::flush()
{
    std::lock_guard lock(mutex);
    pixels = QImage();
}
