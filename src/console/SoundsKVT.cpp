#include "SoundsKVT.h"

#include "Utils.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>
#include <cstring>
#include <curl/curl.h>
#include <sndfile.h>

namespace {

constexpr qsizetype MAX_CLIP_BYTES = 16 * 1024 * 1024;

struct MemFile
{
    const QByteArray *bytes;
    sf_count_t pos = 0;
};

sf_count_t vlen(void *u)
{
    return static_cast<MemFile *>(u)->bytes->size();
}

sf_count_t vseek(sf_count_t off, int whence, void *u)
{
    auto *m = static_cast<MemFile *>(u);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->bytes->size();
    const sf_count_t p = base + off;
    if (p < 0 || p > m->bytes->size())
        return -1;
    m->pos = p;
    return p;
}

sf_count_t vread(void *dst, sf_count_t n, void *u)
{
    auto *m = static_cast<MemFile *>(u);
    const sf_count_t left = m->bytes->size() - m->pos;
    const sf_count_t k = n < left ? n : left;
    if (k > 0)
        std::memcpy(dst, m->bytes->constData() + m->pos, size_t(k));
    m->pos += k;
    return k;
}

sf_count_t vwrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t vtell(void *u)
{
    return static_cast<MemFile *>(u)->pos;
}

struct Download
{
    QByteArray data;
    const std::atomic<bool> *stopping;
};

size_t onData(char *p, size_t size, size_t n, void *u)
{
    auto *d = static_cast<Download *>(u);
    const size_t k = size * n;
    if (d->data.size() + qsizetype(k) > MAX_CLIP_BYTES)
        return 0;
    d->data.append(p, qsizetype(k));
    return k;
}

int onProgress(void *u, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Download *>(u)->stopping->load() ? 1 : 0;
}

} // namespace

SoundsKVT::SoundsKVT(const QString &serverBaseURL, QObject *parent)
    : QObject(parent), serverBaseURL(serverBaseURL)
{
    loader = std::thread([this] { worker(); });
}

SoundsKVT::~SoundsKVT()
{
    stopping.store(true);
    jobsCv.notify_all();
    loader.join();
    QMutexLocker lock(&tableMutex);
    for (const auto &clip : std::as_const(htSoundsByName)) {
        if (clip->sink)
            clip->sink->stop();
    }
}

bool SoundsKVT::decode(const QByteArray &bytes, QAudioFormat &format, QByteArray &pcm, QString &error)
{
    MemFile mem{&bytes};
    SF_VIRTUAL_IO io{vlen, vseek, vread, vwrite, vtell};
    SF_INFO info{};
    SNDFILE *f = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!f) {
        error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000 ||
        info.frames < 0 || info.frames > MAX_CLIP_BYTES) {
        sf_close(f);
        error = QStringLiteral("unsupported sound format");
        return false;
    }
    QByteArray samples(qsizetype(info.frames) * info.channels * qsizetype(sizeof(short)), Qt::Uninitialized);
    const sf_count_t got = sf_readf_short(f, reinterpret_cast<short *>(samples.data()), info.frames);
    sf_close(f);
    samples.truncate(qsizetype(got) * info.channels * qsizetype(sizeof(short)));
    format.setSampleRate(info.samplerate);
    format.setChannelCount(info.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    pcm = samples;
    return true;
}

QString SoundsKVT::loadSound(const QString &name, const QString &file)
{
    const QString address = serverBaseURL + QStringLiteral("auctioneer/sounds/") + file;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        const QString why = url.isValid() ? QStringLiteral("no scheme or host") : url.errorString();
        return QStringLiteral("Error loading sound ") + address + QLatin1Char(' ') + why;
    }
    auto clip = std::make_shared<Clip>();
    clip->url = address;
    {
        QMutexLocker lock(&tableMutex);
        htSoundsByName.insert(name.toUpper(), clip);
    }
    {
        std::lock_guard lock(jobsMutex);
        jobs.push_back(clip);
    }
    jobsCv.notify_all();
    return {};
}

QString SoundsKVT::loadSoundData(const QString &name, const QByteArray &auBytes)
{
    auto clip = std::make_shared<Clip>();
    QString error;
    QAudioFormat format;
    QByteArray pcm;
    const bool ok = decode(auBytes, format, pcm, error);
    if (ok) {
        clip->format = format;
        clip->pcm = pcm;
    }
    QMutexLocker lock(&tableMutex);
    htSoundsByName.insert(name.toUpper(), clip);
    return ok ? QString() : error;
}

void SoundsKVT::worker()
{
    for (;;) {
        std::shared_ptr<Clip> clip;
        {
            std::unique_lock lock(jobsMutex);
            jobsCv.wait(lock, [this] { return stopping.load() || !jobs.empty(); });
            if (stopping.load())
                return;
            clip = jobs.front();
            jobs.pop_front();
            ++busy;
        }
        Download d{{}, &stopping};
        CURL *curl = curl_easy_init();
        QString error;
        if (curl) {
            const QByteArray url = clip->url.toUtf8();
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
            curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MAX_CLIP_BYTES));
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &d);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            const CURLcode rc = curl_easy_perform(curl);
            if (rc != CURLE_OK)
                error = QString::fromUtf8(curl_easy_strerror(rc));
            curl_easy_cleanup(curl);
        } else {
            error = QStringLiteral("cannot start the download");
        }
        if (error.isEmpty()) {
            QAudioFormat format;
            QByteArray pcm;
            if (decode(d.data, format, pcm, error)) {
                QMutexLocker lock(&tableMutex);
                clip->format = format;
                clip->pcm = pcm;
            }
        }
        if (!error.isEmpty() && !stopping.load())
            Utils::printLine(QStringLiteral("Error loading sound ") + clip->url + QLatin1Char(' ') + error);
        {
            std::lock_guard lock(jobsMutex);
            --busy;
        }
        jobsCv.notify_all();
    }
}

void SoundsKVT::waitForLoads()
{
    std::unique_lock lock(jobsMutex);
    jobsCv.wait(lock, [this] { return stopping.load() || (jobs.empty() && busy == 0); });
}

std::shared_ptr<SoundsKVT::Clip> SoundsKVT::find(const QString &name)
{
    QMutexLocker lock(&tableMutex);
    return htSoundsByName.value(name.toUpper());
}

bool SoundsKVT::isPlayable(const QString &name)
{
    auto clip = find(name);
    QMutexLocker lock(&tableMutex);
    return clip && !clip->pcm.isEmpty();
}

bool SoundsKVT::haveOutputDevice()
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        return true;
    if (!noDeviceLogged) {
        noDeviceLogged = true;
        Utils::printLine(QStringLiteral("SoundsKVT: no audio output device, sounds are not played."));
    }
    return false;
}

void SoundsKVT::startOnGui(const std::shared_ptr<Clip> &clip, bool loop)
{
    if (!haveOutputDevice())
        return;
    QByteArray pcm;
    QAudioFormat format;
    {
        QMutexLocker lock(&tableMutex);
        pcm = clip->pcm;
        format = clip->format;
    }
    if (pcm.isEmpty())
        return;
    stopOnGui(clip);
    clip->looping = loop;
    clip->buffer = new QBuffer(this);
    clip->buffer->setData(pcm);
    clip->buffer->open(QIODevice::ReadOnly);
    clip->sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    std::weak_ptr<Clip> weak = clip;
    connect(clip->sink, &QAudioSink::stateChanged, this, [weak](QAudio::State state) {
        auto c = weak.lock();
        if (!c || !c->sink || state != QAudio::IdleState)
            return;
        if (c->looping) {
            c->buffer->seek(0);
            c->sink->start(c->buffer);
        } else {
            c->sink->stop();
        }
    });
    clip->sink->start(clip->buffer);
}

void SoundsKVT::stopOnGui(const std::shared_ptr<Clip> &clip)
{
    clip->looping = false;
    if (clip->sink) {
        clip->sink->stop();
        clip->sink->deleteLater();
        clip->sink = nullptr;
    }
    if (clip->buffer) {
        clip->buffer->deleteLater();
        clip->buffer = nullptr;
    }
}

QString SoundsKVT::playSound(const QString &name)
{
    auto clip = find(name);
    if (!clip)
        return QStringLiteral("Cannot play sound ") + name + QStringLiteral(", it cannot be found.");
    QMetaObject::invokeMethod(
        this, [this, clip] { startOnGui(clip, false); }, Qt::QueuedConnection);
    return {};
}

QString SoundsKVT::playLoopSound(const QString &name)
{
    auto clip = find(name);
    if (!clip)
        return QStringLiteral("Cannot play loop sound ") + name + QStringLiteral(", it cannot be found.");
    QMetaObject::invokeMethod(
        this, [this, clip] { startOnGui(clip, true); }, Qt::QueuedConnection);
    return {};
}

QString SoundsKVT::stopSound(const QString &name)
{
    auto clip = find(name);
    if (!clip)
        return QStringLiteral("Cannot stop sound ") + name + QStringLiteral(", it cannot be found.");
    QMetaObject::invokeMethod(
        this, [this, clip] { stopOnGui(clip); }, Qt::QueuedConnection);
    return {};
}
