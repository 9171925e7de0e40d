#pragma once

#include "ImageReadyEvent.h"

#include <QObject>
#include <QStringList>

#include <memory>

// A component that asks for pictures: records the image-ready events it is sent.
class ImageRecorder : public QObject
{
public:
    QStringList arguments;
    QList<std::shared_ptr<Picture>> pictures;

    bool event(QEvent *e) override
    {
        if (e->type() != ImageReadyEvent::TYPE)
            return QObject::event(e);
        const auto *ready = static_cast<ImageReadyEvent *>(e);
        arguments.append(ready->argument);
        pictures.append(ready->picture);
        return true;
    }
};
