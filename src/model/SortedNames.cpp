#include "SortedNames.h"

#include "Utils.h"

void SortedNames::add(const QString &name)
{
    // A copy of its own: name may be a reused buffer.
    QString trimmed = Utils::trim(QStringView(name)).toString();
    QString key = Utils::toUpper(trimmed);
    entries.append({std::move(key), std::move(trimmed)});
}
