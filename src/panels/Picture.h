#pragma once

#include <QImage>
#include <QSize>

#include <mutex>

// One picture as the image manager hands it out: empty while it loads, its pixels once loaded, and the
// status bits of its loading (the loader's progress flags). Shared by the manager, its loaders and the
// panels that paint it; the pixels are set, read and released under the picture's own lock.
class Picture
{
public:
    static constexpr int WIDTH = 1;
    static constexpr int HEIGHT = 2;
    static constexpr int PROPERTIES = 4;
    static constexpr int SOMEBITS = 8;
    static constexpr int FRAMEBITS = 16;
    static constexpr int ALLBITS = 32;
    static constexpr int ERROR = 64;
    static constexpr int ABORT = 128;

    int status() const;
    bool isComplete() const { return (status() & ALLBITS) != 0; }
    bool hasFailed() const { return (status() & ERROR) != 0; }
    // The pixels (an empty image while loading, after a failure or after release).
    QImage image() const;
    QSize size() const;

    // The loader's side: the decoded pixels, or the failure.
    void setLoaded(const QImage &pixels);
    void setFailed();
    // Releases the pixels; the status stays as it was.
    void flush();

private:
    mutable std::mutex mutex;
    QImage pixels;
    int flags = 0;
};
