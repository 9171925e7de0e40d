#pragma once

#include <QByteArray>
#include <functional>

// Sun audio files for tests and the test auction server: 16-bit linear, 8000 Hz, mono.
class SunAudioFixture
{
public:
    // A file of n samples, sample i having the value sample(i).
    static QByteArray make(int n, const std::function<qint16(int)> &sample);
};
