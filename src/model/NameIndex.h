#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

// The model's index of lots and bidders by their upper-cased text: what QHash<QString, Ptr> did for
// it, in a form a large Auction State enters quickly. The table keeps each key's hash beside the
// entry's position, so that a probe reads keys only when the hashes agree (QHash compares a key at
// every occupied bucket, and in a large sale each of those waits for memory); the entries lie side by
// side in the order they came. Keys are compared exactly, as QHash does (a null and an empty text are
// the same key), and hashed with Qt's seeded hash, so that no server can choose names that collide.
// References from operator[] last until the next insertion or removal, as with QHash.
template <typename Ptr>
class NameIndex
{
public:
    Ptr value(const QString &key) const
    {
        const qsizetype at = find(key, hashOf(key));
        return at < 0 ? Ptr() : entries[size_t(table[size_t(at)].entry)].value;
    }
    bool contains(const QString &key) const { return find(key, hashOf(key)) >= 0; }
    void insert(const QString &key, Ptr value) { (*this)[key] = std::move(value); }
    // The value under key, made empty when key is new.
    Ptr &operator[](const QString &key) { return findOrAdd(key, hashOf(key)); }
    // For a caller that enters many keys: the hash of a key, and a hint to fetch the slot where its
    // lookup starts while other work is done.
    quint32 hashOf(const QString &key) const { return hasher()(key); }
    // hashOf() as a copy of its own, which another thread may call while the index changes.
    auto hasher() const
    {
        return [seed = seed](const QString &key) { return quint32(qHash(QStringView(key), seed)); };
    }
    void prefetch(quint32 hash) const
    {
        if (!table.empty())
            __builtin_prefetch(&table[hash & mask]);
    }
    // operator[] with the key's hash already at hand.
    // (A key given as an rvalue is moved in.)
    template <typename Key>
    Ptr &findOrAdd(Key &&key, quint32 hash)
    {
        const qsizetype found = find(key, hash);
        if (found >= 0)
            return entries[size_t(table[size_t(found)].entry)].value;
        // At most half full, so that probes stay short.
        if (2 * (entries.size() + 1) > table.size())
            rehash(std::max<size_t>(MIN_SLOTS, 2 * table.size()));
        size_t spot = hash & mask;
        while (table[spot].entry != FREE)
            spot = (spot + 1) & mask;
        table[spot] = {hash, quint32(entries.size())};
        entries.push_back({QString(std::forward<Key>(key)), Ptr()});
        return entries.back().value;
    }
    bool remove(const QString &key)
    {
        const qsizetype found = find(key, hashOf(key));
        if (found < 0)
            return false;
        const quint32 gone = table[size_t(found)].entry;
        freeSlot(size_t(found));
        // The last entry fills the hole, and its slot is told where it went.
        const quint32 last = quint32(entries.size() - 1);
        if (gone != last) {
            size_t at = slotOfEntry(last);
            table[at].entry = gone;
            entries[gone] = std::move(entries[last]);
        }
        entries.pop_back();
        return true;
    }
    void clear()
    {
        table = std::vector<Slot>();
        entries = std::vector<Entry>();
        mask = 0;
    }
    void reserve(qsizetype count)
    {
        if (count <= 0)
            return;
        size_t wanted = MIN_SLOTS;
        while (wanted < 2 * size_t(count))
            wanted *= 2;
        if (wanted > table.size())
            rehash(wanted);
        entries.reserve(size_t(count));
    }
    qsizetype size() const { return qsizetype(entries.size()); }
    bool isEmpty() const { return entries.empty(); }
    QStringList keys() const
    {
        QStringList out;
        out.reserve(size());
        for (const Entry &e : entries)
            out << e.key;
        return out;
    }

private:
    static constexpr quint32 FREE = 0xFFFFFFFFu;
    static constexpr size_t MIN_SLOTS = 16;
    struct Slot
    {
        quint32 hash = 0;
        quint32 entry = FREE;
    };
    struct Entry
    {
        QString key;
        Ptr value;
    };

    // The slot that holds key, or -1.
    qsizetype find(const QString &key, quint32 hash) const
    {
        if (table.empty())
            return -1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = table[at];
            if (slot.entry == FREE)
                return -1;
            if (slot.hash == hash && entries[slot.entry].key == key)
                return qsizetype(at);
        }
    }
    size_t slotOfEntry(quint32 entry) const
    {
        size_t at = hashOf(entries[entry].key) & mask;
        while (table[at].entry != entry)
            at = (at + 1) & mask;
        return at;
    }
    // Empties the slot and moves back the ones after it that may sit there, so that every key stays
    // reachable from its home slot without markers left behind.
    void freeSlot(size_t hole)
    {
        table[hole].entry = FREE;
        for (size_t at = (hole + 1) & mask; table[at].entry != FREE; at = (at + 1) & mask) {
            const size_t home = table[at].hash & mask;
            if (((at - home) & mask) >= ((at - hole) & mask)) {
                table[hole] = table[at];
                table[at].entry = FREE;
                hole = at;
            }
        }
    }
    void rehash(size_t count)
    {
        std::vector<Slot> bigger(count);
        const size_t biggerMask = count - 1;
        for (const Slot &slot : table) {
            if (slot.entry == FREE)
                continue;
            size_t at = slot.hash & biggerMask;
            while (bigger[at].entry != FREE)
                at = (at + 1) & biggerMask;
            bigger[at] = slot;
        }
        table.swap(bigger);
        mask = biggerMask;
    }

    std::vector<Slot> table;
    std::vector<Entry> entries;
    size_t mask = 0;
    size_t seed = QHashSeed::globalSeed();
};
