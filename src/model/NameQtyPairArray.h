#pragma once

#include "NameQtyPair.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

// The bidders of a choice or quantity-choice sale, by position and by name. Each operation holds the
// collection's own lock, so the dialog's threads and the input thread may call it concurrently.
// Entries are shared: the dialog edits qtyOri and selected on the entry it was given.
class NameQtyPairArray
{
public:
    using Entry = std::shared_ptr<NameQtyPair>;

    Entry getNameQtyPair(const QString &name) const;
    bool nameExist(const QString &name) const;
    int getNamePosition(const QString &name) const;
    Entry getNameQtyPairAtPosition(int position) const;
    int getCount() const;
    bool appendNewNameQtyPair(const QString &name, double qty);
    int insertNewNameQtyPairSorted(const QString &name, double qty);
    int addQtyToExistingName(const QString &name, double qty);
    int replaceQtyForExistingName(const QString &name, double qty);
    bool replaceQtyAtPosition(int position, double qty);
    bool removeNameQtyPairAtPosition(int position);
    void sortDescendingOnQty();

private:
    static QString keyOf(const QString &name);
    int positionLocked(const QString &name) const;

    mutable QMutex mutex;
    QList<Entry> vtNQP;
    QHash<QString, Entry> htNQP;
};
