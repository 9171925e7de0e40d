#pragma once

#include <QString>
#include <QStringList>

// The rules of an array block from the server: a header frame (0xA8, count, "|", array id, "|"...) and
// count item frames (0xA9, array id, "|", value). Pure checks, so that the session's reader and the fuzz
// target share them.
class ArrayOfStrings
{
public:
    static constexpr int maxItems = 1000000;
    static inline const QString prefix = QStringLiteral("Error reading Array of Strings from server. ");

    struct Header
    {
        int count = 0;
        QString arrayId;
    };
    // "" and the header's fields, or the message to show with the detail to log.
    static QString readHeader(const QString &headerLine, Header &header, QString &detail);
    // "" and the item's value (the frame as read, trimmed here), or the message with the detail.
    static QString readItem(const QString &frame, const QString &arrayId, QString &value, QString &detail);
};
