#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class QAudioSink;
class QBuffer;

// The console's named sound clips (Sun .au files from the server's web site). Clips are fetched and decoded
// on a worker thread; a clip whose data cannot be read is kept and plays nothing. Playing happens on the GUI
// thread; without an audio output device the run log says so once and nothing is played.
class SoundsKVT : public QObject
{
    Q_OBJECT
public:
    explicit SoundsKVT(const QString &serverBaseURL, QObject *parent = nullptr);
    ~SoundsKVT() override;

    QString loadSound(const QString &name, const QString &file);
    QString loadLoopSound(const QString &name, const QString &file) { return loadSound(name, file); }
    // Stores a clip from bytes already in memory (no download); "" or a decoding error.
    QString loadSoundData(const QString &name, const QByteArray &auBytes);

    QString playSound(const QString &name);
    QString playLoopSound(const QString &name);
    QString stopSound(const QString &name);

    // Whether the clip exists and holds playable samples (tests, diagnostics).
    bool isPlayable(const QString &name);
    // Waits until every queued download has been tried (tests and start-up diagnostics only).
    void waitForLoads();

    struct Clip
    {
        QAudioFormat format;
        QByteArray pcm;
        QString url;
        bool looping = false;
        QAudioSink *sink = nullptr;
        QBuffer *buffer = nullptr;
    };

    // Decodes .au (or any format the decoder knows) bytes into 16-bit samples.
    static bool decode(const QByteArray &bytes, QAudioFormat &format, QByteArray &pcm, QString &error);

private:
    void worker();
    void startOnGui(const std::shared_ptr<Clip> &clip, bool loop);
    void stopOnGui(const std::shared_ptr<Clip> &clip);
    std::shared_ptr<Clip> find(const QString &name);
    bool haveOutputDevice();

    QString serverBaseURL;
    QMutex tableMutex;
    QHash<QString, std::shared_ptr<Clip>> htSoundsByName;

    std::mutex jobsMutex;
    std::condition_variable jobsCv;
    std::deque<std::shared_ptr<Clip>> jobs;
    int busy = 0;
    std::atomic<bool> stopping{false};
    std::thread loader;
    bool noDeviceLogged = false;
};
