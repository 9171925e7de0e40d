#pragma once

#include "Opcodes.h"

#include <QEvent>
#include <QString>

#include <memory>

class Picture;

// The image manager's announcement that a picture finished loading (or failed for good), posted to the
// component that asked for it. The argument is the name the picture was asked for, or
// "image-ready-not-known" for a picture the manager no longer holds.
class ImageReadyEvent : public QEvent
{
public:
    static constexpr QEvent::Type TYPE = QEvent::Type(Opcodes::IMAGEREADY);
    static inline const QString NOT_KNOWN = QStringLiteral("image-ready-not-known");

    ImageReadyEvent(std::shared_ptr<Picture> picture, QString argument)
        : QEvent(TYPE), picture(std::move(picture)), argument(std::move(argument))
    {}

    std::shared_ptr<Picture> picture;
    QString argument;
};
