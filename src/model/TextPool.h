#pragma once

#include "RecordFields.h"
#include "TextBlock.h"

#include <QString>
#include <QStringView>

#include <cstring>
#include <vector>

// Hands out one shared copy of each text it is given, so that texts repeated over many records (the
// bidders' names, amounts) are stored once. It takes at most `limit` different texts (and never more
// than 65,535); past that, new texts are copied as they come.
//
// A lookup costs a few cache misses in a large sale: a caller with many texts at hand can have them
// fetched side by side first (hash(), then fetchSlot() and fetchText() for every text), before it
// takes them one by one with index() and take().
class TextPool
{
public:
    explicit TextPool(qsizetype limit = 65535);

    QString get(QStringView text) { return take(index(text, hash(text)), text); }

    // (Inline, with the lookups below: a large state looks up two texts for every bid.)
    static quint32 hash(QStringView text)
    {
        // Eight bytes at a time; the texts are short.
        const char *p = reinterpret_cast<const char *>(text.data());
        qsizetype left = text.size() * qsizetype(sizeof(char16_t));
        quint64 h = quint64(left) * 0x9E3779B97F4A7C15ull;
        for (; left >= 8; left -= 8, p += 8) {
            quint64 chunk;
            std::memcpy(&chunk, p, 8);
            h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        quint64 tail = 0;
        if (left >= 4) {
            quint32 part;
            std::memcpy(&part, p, 4);
            tail = part;
            p += 4;
            left -= 4;
        }
        if (left >= 2) {
            quint16 part;
            std::memcpy(&part, p, 2);
            tail = (tail << 16) | part;
        }
        h = (h ^ tail) * 0xFF51AFD7ED558CCDull;
        return quint32(h >> 32);
    }
    // Hints only: the answer of index() does not depend on them.
    void fetchSlot(quint32 hash) const { __builtin_prefetch(&table[hash & (table.size() - 1)]); }
    void fetchText(quint32 hash) const
    {
        const Slot &slot = table[hash & (table.size() - 1)];
        // Comparing reads the text; taking a copy writes its count next to it.
        if (slot.taken != 0)
            __builtin_prefetch(slot.units, 1);
    }
    // Finds (or adds) text; -1 stands for a text past the limit, which take() copies from text.
    qint32 index(QStringView text, quint32 hash)
    {
        // (Frames hold at most 65,535 units, but a caller may give a longer text: it is not pooled.)
        if (text.isEmpty() || text.size() > 0xFFFF)
            return -1;
        const size_t mask = table.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = table[at];
            if (slot.taken == 0)
                return add(text, hash, at);
            if (slot.hash == hash && RecordFields::same(QStringView(slot.units, slot.size), text))
                return qint32(slot.taken) - 1;
        }
    }
    QString take(qint32 index, QStringView text) const
    {
        return index >= 0 ? texts[size_t(index)] : text.toString();
    }

private:
    // Where the text's units are is kept beside its index, so that a lookup reads the texts list
    // only for the copy it takes; sixteen bytes, so that more of the table stays in the cache.
    struct Slot
    {
        const char16_t *units = nullptr;
        quint32 hash = 0;
        quint16 size = 0;
        quint16 taken = 0; // 0: free; otherwise the text's index + 1
    };
    // Adds text at the free slot at, where its lookup ended.
    qint32 add(QStringView text, quint32 hash, size_t at);
    void grow();

    std::vector<Slot> table;
    std::vector<QString> texts;
    // The texts are copied side by side into blocks: they are compared in less memory, and taking
    // a copy counts it in a block's header, which the cache keeps, instead of in a header of its own.
    TextBlock block;
    qsizetype limit;
};
