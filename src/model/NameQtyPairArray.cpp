#include "NameQtyPairArray.h"

#include "Utils.h"

QString NameQtyPairArray::keyOf(const QString &name)
{
    return Utils::trim(name.toUpper());
}

int NameQtyPairArray::positionLocked(const QString &name) const
{
    if (!htNQP.contains(keyOf(name)))
        return -1;
    for (qsizetype i = 0; i < vtNQP.size(); ++i) {
        if (vtNQP[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

NameQtyPairArray::Entry NameQtyPairArray::getNameQtyPair(const QString &name) const
{
    QMutexLocker lock(&mutex);
    return htNQP.value(keyOf(name));
}

bool NameQtyPairArray::nameExist(const QString &name) const
{
    QMutexLocker lock(&mutex);
    return htNQP.contains(keyOf(name));
}

int NameQtyPairArray::getNamePosition(const QString &name) const
{
    QMutexLocker lock(&mutex);
    return positionLocked(name);
}

NameQtyPairArray::Entry NameQtyPairArray::getNameQtyPairAtPosition(int position) const
{
    QMutexLocker lock(&mutex);
    if (position < 0 || position >= vtNQP.size())
        return nullptr;
    return vtNQP[position];
}

int NameQtyPairArray::getCount() const
{
    QMutexLocker lock(&mutex);
    return int(vtNQP.size());
}

bool NameQtyPairArray::appendNewNameQtyPair(const QString &name, double qty)
{
    QMutexLocker lock(&mutex);
    const QString key = keyOf(name);
    if (htNQP.contains(key))
        return false;
    auto entry = std::make_shared<NameQtyPair>(name, qty);
    htNQP.insert(key, entry);
    vtNQP.append(entry);
    return true;
}

int NameQtyPairArray::insertNewNameQtyPairSorted(const QString &name, double qty)
{
    QMutexLocker lock(&mutex);
    const QString key = keyOf(name);
    if (htNQP.contains(key))
        return -1;
    auto entry = std::make_shared<NameQtyPair>(name, qty);
    qsizetype pos = 0;
    // After every entry of equal or larger quantity: equal quantities keep their arrival order.
    while (pos < vtNQP.size() && !Utils::greater(qty, vtNQP[pos]->qty))
        ++pos;
    htNQP.insert(key, entry);
    vtNQP.insert(pos, entry);
    return int(pos);
}

int NameQtyPairArray::addQtyToExistingName(const QString &name, double qty)
{
    QMutexLocker lock(&mutex);
    const int pos = positionLocked(name);
    if (pos >= 0)
        vtNQP[pos]->qty += qty;
    return pos;
}

int NameQtyPairArray::replaceQtyForExistingName(const QString &name, double qty)
{
    QMutexLocker lock(&mutex);
    const int pos = positionLocked(name);
    if (pos >= 0)
        vtNQP[pos]->qty = qty;
    return pos;
}

bool NameQtyPairArray::replaceQtyAtPosition(int position, double qty)
{
    QMutexLocker lock(&mutex);
    if (position < 0 || position >= vtNQP.size())
        return false;
    vtNQP[position]->qty = qty;
    return true;
}

bool NameQtyPairArray::removeNameQtyPairAtPosition(int position)
{
    QMutexLocker lock(&mutex);
    if (position < 0 || position >= vtNQP.size())
        return false;
    htNQP.remove(keyOf(vtNQP[position]->name));
    vtNQP.removeAt(position);
    return true;
}

void NameQtyPairArray::sortDescendingOnQty()
{
    QMutexLocker lock(&mutex);
    if (vtNQP.size() < 2)
        return;
    QList<Entry> sorted;
    sorted.reserve(vtNQP.size());
    for (const Entry &e : std::as_const(vtNQP)) {
        sorted.insert(Utils::getIndexOfObject(sorted, *e), e);
    }
    vtNQP.clear();
    vtNQP.append(sorted);
}
