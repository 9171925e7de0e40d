#include "TextPool.h"

#include "RecordFields.h"

#include <algorithm>
#include <cstring>

namespace {
// About 4 KiB: a block holds a few hundred names or amounts.
constexpr qsizetype BLOCK_UNITS = 2040;
} // namespace

TextPool::TextPool(qsizetype limit) : table(1024), limit(std::min<qsizetype>(limit, 65535)) {}

quint32 TextPool::hash(QStringView text)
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

void TextPool::fetchSlot(quint32 hash) const
{
    __builtin_prefetch(&table[hash & (table.size() - 1)]);
}

void TextPool::fetchText(quint32 hash) const
{
    const Slot &slot = table[hash & (table.size() - 1)];
    // Comparing reads the text; taking a copy writes its count next to it.
    if (slot.taken != 0)
        __builtin_prefetch(slot.units, 1);
}

qint32 TextPool::index(QStringView text, quint32 hash)
{
    // (Frames hold at most 65,535 units, but a caller may give a longer text: it is not pooled.)
    if (text.isEmpty() || text.size() > 0xFFFF)
        return -1;
    const size_t mask = table.size() - 1;
    size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
        const Slot &slot = table[at];
        if (slot.taken == 0)
            break;
        if (slot.hash == hash && RecordFields::same(QStringView(slot.units, slot.size), text))
            return qint32(slot.taken) - 1;
    }
    if (qsizetype(texts.size()) >= limit)
        return -1;
    const qint32 index = qint32(texts.size());
    if (!block.fits(text.size()))
        block = TextBlock(std::max<qsizetype>(text.size(), BLOCK_UNITS), 1);
    texts.push_back(block.add(text));
    const QString &copy = texts.back();
    table[at] = {reinterpret_cast<const char16_t *>(copy.constData()), hash, quint16(copy.size()),
                 quint16(index + 1)};
    // At most half full, so that probes stay short.
    if (2 * texts.size() > table.size())
        grow();
    return index;
}

void TextPool::grow()
{
    std::vector<Slot> bigger(table.size() * 2);
    const size_t mask = bigger.size() - 1;
    for (const Slot &slot : table) {
        if (slot.taken == 0)
            continue;
        size_t at = slot.hash & mask;
        while (bigger[at].taken != 0)
            at = (at + 1) & mask;
        bigger[at] = slot;
    }
    table.swap(bigger);
}
