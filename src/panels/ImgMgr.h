#pragma once

#include "ImgData.h"
#include "ImgLoader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>

class Picture;

// Loads and caches the pictures the console shows: lot pictures, the placeholder of a lot without one and
// the not-available-online picture. A copy in the local picture folders is preferred; a missing or
// unreadable local copy is replaced by the web copy without the caller noticing. Loading runs on the
// loader's threads: a caller gets the picture object at once, and once it has finished loading (or failed
// for good) exactly one ImageReadyEvent is posted to the component that asked for it.
//
// Names are those the panels use ("../lots/" + the lot's small image, the large-picture folder + a name,
// "../logos/noimage.gif") and are compared without regard to case. A name that would leave the picture
// folders or the web site's tree is refused: no picture is made for it.
//
// Thread-safe: one lock guards both tables and every entry; events are posted after it is released.
// The manager must go before the components it posts to.
class ImgMgr
{
public:
    using ImagePtr = std::shared_ptr<Picture>;

    static constexpr int DEBUGLC = 1;
    static constexpr int DEBUGRI = 2;
    static constexpr int DEBUGRLIE = 4;
    static constexpr int DEBUGLOLI = 8;

    // mainWindow: told of pictures it no longer holds; without it nothing can be loaded.
    ImgMgr(QObject *mainWindow, const QString &serverBaseURL, const QString &localBaseDir1,
           const QString &localBaseDir2, int debugFlags, ImgLoader::Options options = {});
    ~ImgMgr();
    ImgMgr(const ImgMgr &) = delete;
    ImgMgr &operator=(const ImgMgr &) = delete;

    ImagePtr getImage(QObject *receiver, const QString &name);
    ImagePtr getImage(QObject *receiver, const QString &name, bool immediate, const QString &forLotNo);
    ImagePtr getImage(QObject *receiver, const QString &name, bool immediate, const QString &forLotNo,
                      const QString &forGroupLotNo);
    // status (when given) receives "true" when the picture comes from a local folder.
    ImagePtr getImage(QObject *receiver, const QString &name, bool immediate, const QString &forLotNo,
                      const QString &forGroupLotNo, QString *status);

    bool isImageReady(const ImagePtr &picture);
    bool isImageReady(const QString &name);
    bool isImageError(const ImagePtr &picture);
    bool isImageError(const QString &name);

    void removeImage(const QString &name);
    // Drops every lot picture except those of the three lots and of the members of the group.
    void removeLotImagesExcept(const QString &lotNo1, const QString &lotNo2, const QString &lotNo3,
                               const QString &groupLotNo);

    // The loader's progress report; true while more progress is wanted.
    bool imageUpdate(const ImagePtr &picture, int infoflags, int x, int y, int width, int height);

    QString listOfLoadedImages();
    QString memStats();
    static QString infoflagsText(int infoflags);

    // Where a name is read from: the local file of a lot picture (empty for any other name) and the web
    // address; both empty when the name is refused.
    QString localFileFor(const QString &name) const;
    QString webAddressFor(const QString &name) const;
    // Whether a name from outside may name a picture: one file name, no folder, no ".." or separators.
    static bool isSafeFileName(const QString &name);

    // The names cached now, as they were asked for.
    QStringList cachedNames() const;

private:
    struct Posting
    {
        QPointer<QObject> receiver;
        ImagePtr picture;
        QString argument;
    };
    // The picture for a first request (status given) or for the second request of an entry.
    ImagePtr getImageUsingToolkit(const QString &name, QString *status, ImgData *entry);
    void startLoading(const ImagePtr &picture, const QString &name, bool local);
    // The local-failure step: the web copy replaces the local one in the entry. Lock held.
    void secondRequest(const std::shared_ptr<ImgData> &entry, const QString &caller);
    void trace(ImgData &entry, const QString &what);
    static void post(const Posting &p);
    // The web name of a picture name: "../lots/..." for the large-picture folder, then without "../".
    QString webName(const QString &name) const;
    bool refuse(const QString &name) const;

    QObject *mainWindow;
    QString serverBaseURL;
    QString localBaseDir1;
    QString localBaseDir2;
    bool toolkit;
    bool debugLC, debugRI, debugRemoveLotImagesExcept, debugListOfLoadedImages;

    mutable std::recursive_mutex mutex;                // guards everything below
    QHash<QString, std::shared_ptr<ImgData>> htByFile; // upper-cased name
    QHash<const Picture *, std::shared_ptr<ImgData>> htByImage;
    QList<std::shared_ptr<ImgData>> vtImgData;
    QString lastCaller;
    int callNo = 0;
    int cntImgReadyNoMatchError = 0;
    qint64 cntCallsToRremoveLotImagesExcept = 0;
    mutable QSet<QString> refusedNames; // told once each

    std::unique_ptr<ImgLoader> loader; // last: its workers end before the tables go
};
