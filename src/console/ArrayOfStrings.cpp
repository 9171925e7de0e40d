#include "ArrayOfStrings.h"

#include "Utils.h"

QString ArrayOfStrings::readHeader(const QString &headerLine, Header &header, QString &detail)
{
    const QStringList fields = headerLine.mid(1).split(QLatin1Char('|'));
    header.count = fields.size() >= 2 ? Utils::getint(fields.at(0)) : -1;
    header.arrayId = fields.size() >= 2 ? fields.at(1) : QString();
    if (headerLine.size() < 5 || header.count < 1 || header.arrayId.isEmpty()) {
        const QString m = prefix + QStringLiteral("Header String has an invalid format.");
        detail = m + QStringLiteral(" headerLine==") + headerLine;
        return m;
    }
    // Nothing is reserved, or read, for a count beyond what the console holds.
    if (header.count > maxItems) {
        const QString m = prefix + QStringLiteral("Too many strings in the array (at most 1,000,000).");
        detail = m + QStringLiteral(" headerLine==") + headerLine;
        return m;
    }
    return {};
}

QString ArrayOfStrings::readItem(const QString &frame, const QString &arrayId, QString &value,
                                 QString &detail)
{
    const QString item = Utils::trim(frame);
    if (item.isEmpty()) {
        detail = prefix + QStringLiteral("String is blank.");
        return detail;
    }
    if (item.at(0).unicode() != 0xA9) {
        const QString m = prefix + QStringLiteral("String has an invalid format.");
        detail = m + QStringLiteral(" inputLine does not start with correct opcode, inputLine==") + item;
        return m;
    }
    const qsizetype bar = item.indexOf(QLatin1Char('|'), 2);
    if (bar < 2) {
        const QString m = prefix + QStringLiteral("String has an invalid format.");
        detail = m + QStringLiteral(" inputLine==") + item;
        return m;
    }
    if (QStringView(item).mid(1, bar - 1) != arrayId) {
        const QString m = prefix + QStringLiteral("String has an invalid Array ID.");
        detail = m + QStringLiteral(" inputLine==") + item;
        return m;
    }
    value = item.mid(bar + 1);
    return {};
}
