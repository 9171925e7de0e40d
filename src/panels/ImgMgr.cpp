#include "ImgMgr.h"

#include "ImageReadyEvent.h"
#include "Picture.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

#include <malloc.h>

namespace {

const QString LOTS = QStringLiteral("../lots/");

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString pictureText(const ImgMgr::ImagePtr &p)
{
    return p ? QStringLiteral("Picture@") + QString::number(quintptr(p.get()), 16) : QStringLiteral("null");
}

} // namespace

ImgMgr::ImgMgr(QObject *mainWindowObject, const QString &baseURL, const QString &dir1, const QString &dir2,
               int debugFlags, ImgLoader::Options options)
    : mainWindow(mainWindowObject), serverBaseURL(baseURL), localBaseDir1(dir1.isNull() ? QString("") : dir1),
      localBaseDir2(dir2.isNull() ? QString("") : dir2), toolkit(mainWindowObject != nullptr),
      debugLC(debugFlags & DEBUGLC), debugRI(debugFlags & DEBUGRI),
      debugRemoveLotImagesExcept(debugFlags & DEBUGRLIE), debugListOfLoadedImages(debugFlags & DEBUGLOLI)
{
    htByFile.reserve(100);
    htByImage.reserve(100);
    if (debugListOfLoadedImages)
        vtImgData.reserve(200);
    Utils::printLine(QStringLiteral("ImgMgr.debugLC==") + flag(debugLC));
    Utils::printLine(QStringLiteral("ImgMgr.debugRI==") + flag(debugRI));
    Utils::printLine(QStringLiteral("ImgMgr.debugRemoveLotImagesExcept==") +
                     flag(debugRemoveLotImagesExcept));
    Utils::printLine(QStringLiteral("ImgMgr.debugListOfLoadedImages==") + flag(debugListOfLoadedImages));
    if (debugLC) {
        Utils::printLine(QStringLiteral("ImgMgr: localBaseDir1=") + localBaseDir1);
        Utils::printLine(QStringLiteral("ImgMgr: localBaseDir2=") + localBaseDir2);
    }
    loader = std::make_unique<ImgLoader>(
        [this](const ImagePtr &picture, int infoflags) {
            const QSize s = picture->size();
            imageUpdate(picture, infoflags, 0, 0, s.width(), s.height());
        },
        options);
}

ImgMgr::~ImgMgr()
{
    loader->stop();
}

// ---- names ------------------------------------------------------------------------------------

bool ImgMgr::isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\' || u == u':')
            return false;
    }
    return true;
}

QString ImgMgr::webName(const QString &name) const
{
    QString t = Utils::trim(name);
    if (!localBaseDir2.isEmpty() && t.size() > localBaseDir2.size() &&
        t.startsWith(localBaseDir2, Qt::CaseInsensitive))
        t = LOTS + t.mid(localBaseDir2.size());
    if (t.startsWith(QLatin1String("../"), Qt::CaseInsensitive))
        t = t.mid(3);
    return t;
}

bool ImgMgr::refuse(const QString &name) const
{
    const QString t = Utils::trim(name);
    bool bad;
    if (t.startsWith(LOTS, Qt::CaseInsensitive)) {
        bad = !isSafeFileName(t.mid(LOTS.size()));
    } else if (!localBaseDir2.isEmpty() && t.startsWith(localBaseDir2, Qt::CaseInsensitive)) {
        bad = !isSafeFileName(t.mid(localBaseDir2.size()));
    } else {
        bad = false;
        for (const QString &segment : webName(t).split(u'/'))
            bad = bad || !isSafeFileName(segment);
    }
    if (bad) {
        std::lock_guard lock(mutex);
        if (refusedNames.size() < 1000 && !refusedNames.contains(t.toUpper())) {
            refusedNames.insert(t.toUpper());
            Utils::printLine(
                QStringLiteral("ImgMgr: picture name refused, it would leave the picture folders: ") +
                Utils::escapeString(t));
        }
    }
    return bad;
}

QString ImgMgr::localFileFor(const QString &name) const
{
    if (refuse(name))
        return QString();
    const QString t = Utils::trim(name);
    if (!localBaseDir1.isEmpty() && t.size() > LOTS.size() && t.startsWith(LOTS, Qt::CaseInsensitive))
        return localBaseDir1 + t.mid(LOTS.size());
    if (!localBaseDir2.isEmpty() && t.size() > localBaseDir2.size() &&
        t.startsWith(localBaseDir2, Qt::CaseInsensitive))
        return localBaseDir2 + t.mid(localBaseDir2.size());
    return QString();
}

QString ImgMgr::webAddressFor(const QString &name) const
{
    if (refuse(name))
        return QString();
    QStringList encoded;
    for (const QString &segment : webName(name).split(u'/'))
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return serverBaseURL + encoded.join(u'/');
}

// ---- requests ---------------------------------------------------------------------------------

ImgMgr::ImagePtr ImgMgr::getImage(QObject *receiver, const QString &name)
{
    return getImage(receiver, name, true, QString(""), QString(""));
}

ImgMgr::ImagePtr ImgMgr::getImage(QObject *receiver, const QString &name, bool immediate,
                                  const QString &forLotNo)
{
    return getImage(receiver, name, immediate, forLotNo, QString(""));
}

ImgMgr::ImagePtr ImgMgr::getImage(QObject *receiver, const QString &name, bool immediate,
                                  const QString &forLotNo, const QString &forGroupLotNo)
{
    QString status;
    return getImage(receiver, name, immediate, forLotNo, forGroupLotNo, &status);
}

ImgMgr::ImagePtr ImgMgr::getImage(QObject *receiver, const QString &name, bool, const QString &forLotNo,
                                  const QString &forGroupLotNo, QString *status)
{
    if (name.isNull() || Utils::trim(name).isEmpty() || name == LOTS || !receiver)
        return nullptr;
    const QString key = name.toUpper();
    {
        std::lock_guard lock(mutex);
        if (const auto it = htByFile.constFind(key); it != htByFile.cend()) {
            it.value()->forLotNo = forLotNo;
            it.value()->forGroupLotNo = forGroupLotNo;
            return it.value()->image;
        }
        lastCaller = QStringLiteral("getImage");
    }
    if (refuse(name))
        return nullptr; // said once in the log
    QString localStatus;
    QString *st = status ? status : &localStatus;
    ImagePtr picture = getImageUsingToolkit(name, st, nullptr);
    if (!picture) {
        Utils::printLine(QStringLiteral("ImgMrg getImage: getImageUsingToolkit returned a null Image for ") +
                         name);
        return nullptr;
    }
    if (debugLC)
        Utils::printLine(QStringLiteral("ImgMgr.getImage, adding/preparing ") + name);
    std::lock_guard lock(mutex);
    if (const auto it = htByFile.constFind(key); it != htByFile.cend())
        return it.value()->image; // cached by another thread meanwhile
    auto entry = std::make_shared<ImgData>();
    entry->file = name;
    entry->file2 = QString("");
    entry->image = picture;
    entry->receiver = receiver;
    entry->isLocalFile = *st == QLatin1String("true");
    entry->timeGetImageCalled = double(QDateTime::currentMSecsSinceEpoch());
    entry->forLotNo = forLotNo;
    entry->forGroupLotNo = forGroupLotNo;
    htByFile.insert(key, entry);
    htByImage.insert(picture.get(), entry);
    if (debugListOfLoadedImages) {
        vtImgData.append(entry);
        trace(*entry, QStringLiteral("created for lot ") + forLotNo);
    }
    startLoading(picture, entry->isLocalFile ? localFileFor(name) : webAddressFor(name), entry->isLocalFile);
    trace(*entry, QStringLiteral("loading started"));
    return picture;
}

ImgMgr::ImagePtr ImgMgr::getImageUsingToolkit(const QString &name, QString *status, ImgData *entry)
{
    {
        std::lock_guard lock(mutex);
        ++callNo;
    }
    if (!toolkit || refuse(name))
        return nullptr;
    if (status && !entry) {
        // A local copy that is not there cannot be made: the web copy is asked for at once.
        const QString local = localFileFor(name);
        if (!local.isEmpty() && QFileInfo(local).isFile()) {
            *status = QStringLiteral("true");
            return std::make_shared<Picture>();
        }
    }
    if (webAddressFor(name).isEmpty())
        return nullptr;
    return std::make_shared<Picture>();
}

void ImgMgr::startLoading(const ImagePtr &picture, const QString &source, bool local)
{
    if (local)
        loader->loadFile(picture, source);
    else
        loader->loadURL(picture, source);
}

void ImgMgr::secondRequest(const std::shared_ptr<ImgData> &entryPtr, const QString &caller)
{
    ImgData &entry = *entryPtr;
    lastCaller = caller;
    const QString name = Utils::trim(entry.file);
    const ImagePtr old = entry.image;
    const ImagePtr fresh = getImageUsingToolkit(name, nullptr, &entry);
    entry.error = false;
    entry.isLocalFile = false;
    if (!fresh) {
        entry.error = true;
        return;
    }
    if (old)
        htByImage.remove(old.get());
    entry.image = fresh;
    QString second = name;
    if (!localBaseDir2.isEmpty() && second.size() > localBaseDir2.size() &&
        second.startsWith(localBaseDir2, Qt::CaseInsensitive))
        second = LOTS + second.mid(localBaseDir2.size());
    entry.file2 = second;
    htByImage.insert(fresh.get(), entryPtr);
    startLoading(fresh, webAddressFor(name), false);
    trace(entry, QStringLiteral("local copy failed, loading the web copy"));
}

bool ImgMgr::imageUpdate(const ImagePtr &picture, int infoflags, int, int, int, int)
{
    Posting posting;
    bool notKnown = false;
    bool tellMismatch = false;
    {
        std::lock_guard lock(mutex);
        const std::shared_ptr<ImgData> entry = htByImage.value(picture.get());
        if (!entry) {
            if (!(infoflags & Picture::ALLBITS))
                return true;
            notKnown = true;
            tellMismatch = cntImgReadyNoMatchError < 5;
            if (tellMismatch)
                ++cntImgReadyNoMatchError;
        } else if ((infoflags & Picture::ERROR) && !entry->isLocalFile) {
            entry->error = true;
            if (debugLC)
                Utils::printLine(QStringLiteral("ImgMgr.imageUpdate: error loading remote image ") +
                                 entry->file);
            posting = Posting{entry->receiver, picture, entry->file};
        } else if (infoflags & Picture::ERROR) {
            if (debugLC)
                Utils::printLine(QStringLiteral("ImgMgr.imageUpdate: error loading local image ") +
                                 entry->file);
            const ImagePtr old = entry->image;
            secondRequest(entry, QStringLiteral("imageUpdate"));
            // The web copy's own loading tells, unless it failed at once or is complete already.
            if (!entry->error && !(entry->image != old && entry->image->isComplete()))
                return true;
            posting = Posting{entry->receiver, entry->image, entry->file};
        } else if (infoflags & Picture::ALLBITS) {
            entry->error = false;
            if (debugLC)
                Utils::printLine((entry->isLocalFile
                                      ? QStringLiteral("ImgMgr.imageUpdate: success loading local image ")
                                      : QStringLiteral("ImgMgr.imageUpdate: success loading remote image ")) +
                                 entry->file);
            posting = Posting{entry->receiver, picture, entry->file};
        } else {
            return true;
        }
        if (!notKnown)
            trace(*entry, QStringLiteral("ready event"));
    }
    if (notKnown) {
        if (tellMismatch)
            Utils::printLine(
                QStringLiteral("ImgMgr.imageUpdate: image is ready but does not match any of the "
                               "prepared images (") +
                pictureText(picture) + QStringLiteral(")"));
        post(Posting{mainWindow, picture, ImageReadyEvent::NOT_KNOWN});
        return false;
    }
    if (posting.argument.isEmpty() || !posting.receiver)
        return false;
    if (debugLC)
        Utils::printLine(QStringLiteral("ImgMgr.imageUpdate: posting event to receiver for image ") +
                         posting.argument + QStringLiteral(" image==") + pictureText(posting.picture));
    post(posting);
    return false;
}

void ImgMgr::post(const Posting &p)
{
    if (QObject *r = p.receiver.data())
        QCoreApplication::postEvent(r, new ImageReadyEvent(p.picture, p.argument));
}

// ---- state queries ----------------------------------------------------------------------------

bool ImgMgr::isImageReady(const ImagePtr &picture)
{
    if (!picture)
        return false;
    std::lock_guard lock(mutex);
    const std::shared_ptr<ImgData> entry = htByImage.value(picture.get());
    if (!entry)
        return false;
    const int s = picture->status();
    if ((s & Picture::ERROR) && entry->isLocalFile) {
        secondRequest(entry, QStringLiteral("isImageReady(Image)"));
        return false;
    }
    if (s & Picture::ERROR) {
        entry->error = true;
        return false;
    }
    return (s & Picture::ALLBITS) != 0;
}

bool ImgMgr::isImageReady(const QString &name)
{
    std::lock_guard lock(mutex);
    const std::shared_ptr<ImgData> entry = htByFile.value(name.toUpper());
    if (!entry || !entry->image)
        return false;
    const int s = entry->image->status();
    if ((s & Picture::ERROR) && entry->isLocalFile) {
        secondRequest(entry, QStringLiteral("isImageReady(String)"));
        return false;
    }
    if (s & Picture::ERROR) {
        entry->error = true;
        return false;
    }
    return (s & Picture::ALLBITS) != 0;
}

bool ImgMgr::isImageError(const ImagePtr &picture)
{
    if (!picture)
        return false;
    std::lock_guard lock(mutex);
    const std::shared_ptr<ImgData> entry = htByImage.value(picture.get());
    if (!entry)
        return true;
    if (entry->isLocalFile && entry->error) {
        secondRequest(entry, QStringLiteral("isImageError(Image)"));
        return false;
    }
    return entry->error;
}

bool ImgMgr::isImageError(const QString &name)
{
    std::lock_guard lock(mutex);
    const std::shared_ptr<ImgData> entry = htByFile.value(name.toUpper());
    if (!entry)
        return true;
    if (entry->isLocalFile && entry->error) {
        secondRequest(entry, QStringLiteral("isImageError(String)"));
        return false;
    }
    return entry->error;
}

QStringList ImgMgr::cachedNames() const
{
    std::lock_guard lock(mutex);
    QStringList names;
    for (const auto &e : htByFile)
        names.append(e->file);
    names.sort(Qt::CaseInsensitive);
    return names;
}

// ---- release ----------------------------------------------------------------------------------

void ImgMgr::removeImage(const QString &name)
{
    if (name.isNull() || Utils::trim(name).isEmpty() || name == LOTS)
        return;
    std::lock_guard lock(mutex);
    if (debugRI) {
        Utils::printLine(QString(""));
        Utils::printLine(QStringLiteral("ImgMgr.removeImage(") + name + QStringLiteral(")"));
    }
    const std::shared_ptr<ImgData> byName = htByFile.value(name.toUpper());
    if (!byName) {
        if (debugRI)
            Utils::printLine(name + QStringLiteral(" was not previously loaded or does not exist"));
        return;
    }
    const ImagePtr picture = byName->image;
    const std::shared_ptr<ImgData> byPicture = picture ? htByImage.value(picture.get()) : nullptr;
    if (picture)
        htByImage.remove(picture.get());
    htByFile.remove(name.toUpper());
    std::shared_ptr<ImgData> second;
    if (!byName->file2.isEmpty()) {
        const std::shared_ptr<ImgData> other = htByFile.value(byName->file2.toUpper());
        if (other && other->image == picture) {
            second = other;
            htByFile.remove(byName->file2.toUpper());
            if (other->image)
                htByImage.remove(other->image.get());
        }
    }
    if (byName == byPicture && picture) {
        picture->flush();
        trace(*byName, QStringLiteral("released"));
        byName->image.reset();
        if (second)
            second->image.reset();
    }
    if (debugRI) {
        const std::shared_ptr<ImgData> listed[] = {byName, byPicture, second, nullptr};
        for (int k = 0; k < 4; ++k) {
            const QString head = QStringLiteral("ImgData ") + Utils::decimal(k + 1) + QStringLiteral(": ");
            const std::shared_ptr<ImgData> &e = listed[k];
            Utils::printLine(e ? head + QStringLiteral("file==") + e->file + QStringLiteral(" file2==") +
                                     e->file2 + QStringLiteral(" image==") + pictureText(e->image)
                               : head + QStringLiteral("is null"));
        }
    }
}

void ImgMgr::removeLotImagesExcept(const QString &lotNo1, const QString &lotNo2, const QString &lotNo3,
                                   const QString &groupLotNo)
{
    QStringList names;
    qint64 calls;
    {
        std::lock_guard lock(mutex);
        for (const std::shared_ptr<ImgData> &e : std::as_const(htByFile)) {
            if (e->forLotNo.isEmpty())
                continue;
            if (e->file.toLower().endsWith(QLatin1String("default.jpg")) ||
                e->file2.toLower().endsWith(QLatin1String("default.jpg")))
                continue;
            if (Utils::sameText(e->forLotNo, lotNo1) || Utils::sameText(e->forLotNo, lotNo2) ||
                Utils::sameText(e->forLotNo, lotNo3))
                continue;
            if (!e->forGroupLotNo.isEmpty() && Utils::sameText(e->forGroupLotNo, groupLotNo))
                continue;
            names.append(e->file);
        }
        calls = cntCallsToRremoveLotImagesExcept++;
    }
    for (const QString &n : std::as_const(names))
        removeImage(n);
    if (calls % 10 == 0)
        malloc_trim(0);
    if (debugRemoveLotImagesExcept)
        Utils::printLine(memStats());
    if (debugListOfLoadedImages)
        Utils::printLine(listOfLoadedImages());
}

// ---- diagnostics ------------------------------------------------------------------------------

void ImgMgr::trace(ImgData &entry, const QString &what)
{
    if (!debugListOfLoadedImages)
        return;
    entry.traceInfo += QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")) +
                       QStringLiteral(" ") + entry.file + QStringLiteral(": ") + what +
                       QStringLiteral("\r\n");
}

QString ImgMgr::memStats()
{
    const struct mallinfo2 m = mallinfo2();
    const qint64 total = qint64(m.arena) + qint64(m.hblkhd);
    const qint64 used = qint64(m.uordblks) + qint64(m.hblkhd);
    const qint64 free = qint64(m.fordblks);
    std::lock_guard lock(mutex);
    return QStringLiteral("Free Mem.: ") + Utils::decimal(free) + QStringLiteral("    ") +
           QStringLiteral("Used Mem.: ") + Utils::decimal(used) + QStringLiteral("    ") +
           QStringLiteral("Tot. Mem.: ") + Utils::decimal(total) + QStringLiteral("\r\n") +
           QStringLiteral("All loaded images NOT yet flushed: htByFile.size()==") +
           Utils::decimal(htByFile.size()) + QStringLiteral("\r\n");
}

QString ImgMgr::listOfLoadedImages()
{
    std::lock_guard lock(mutex);
    auto listed = [](const std::shared_ptr<ImgData> &e) {
        return e && !e->forLotNo.isEmpty() && !e->file.toLower().endsWith(QLatin1String("nao.jpg"));
    };
    QString out = QStringLiteral("\r\nAll lot images loaded (flushed or not): vtImgData.size()==") +
                  Utils::decimal(vtImgData.size()) + QStringLiteral("\r\n\r\n");
    for (const auto &e : std::as_const(vtImgData))
        if (listed(e))
            out += e->traceInfo;
    out += QStringLiteral("\r\nAll lot images loaded and NOT flushed yet: htByFile.size()==") +
           Utils::decimal(htByFile.size()) + QStringLiteral("\r\n\r\n");
    for (const auto &e : std::as_const(htByFile))
        if (listed(e))
            out += e->traceInfo;
    out += QStringLiteral("\r\nAll lot images loaded and NOT flushed yet: htByImage.size()==") +
           Utils::decimal(htByImage.size()) + QStringLiteral("\r\n\r\n");
    for (const auto &e : std::as_const(htByImage))
        if (listed(e))
            out += e->traceInfo;
    return out;
}

QString ImgMgr::infoflagsText(int bits)
{
    static const struct
    {
        int bit;
        const char *name;
    } names[] = {{Picture::ABORT, " ABORT"},       {Picture::ALLBITS, " ALLBITS"},
                 {Picture::ERROR, " ERROR"},       {Picture::FRAMEBITS, " FRAMEBITS"},
                 {Picture::HEIGHT, " HEIGHT"},     {Picture::PROPERTIES, " PROPERTIES"},
                 {Picture::SOMEBITS, " SOMEBITS"}, {Picture::WIDTH, " WIDTH"}};
    QString out;
    for (const auto &n : names)
        if (bits & n.bit)
            out += QLatin1String(n.name);
    return out;
}
