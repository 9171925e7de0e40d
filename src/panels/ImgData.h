#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class Picture;

// One cached picture of the image manager, with the names and lots it was asked for. Its fields are
// guarded by the manager's lock.
struct ImgData
{
    QString file;                  // the name under which the picture was asked for
    double timeGetImageCalled = 0; // when (ms since the epoch)
    QString file2;                 // the name of the second load after a local failure, else ""
    std::shared_ptr<Picture> image;
    QPointer<QObject> receiver; // told when the picture is ready
    QString forLotNo;           // "" for a picture that is not a lot's
    QString forGroupLotNo;
    QString traceInfo; // history of the entry (diagnostic flag 8 only)
    bool error = false;
    bool isLocalFile = false;
};
