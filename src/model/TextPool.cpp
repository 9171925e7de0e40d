#include "TextPool.h"

#include "RecordFields.h"

#include <cstring>

TextPool::TextPool(qsizetype limit) : table(1024), starts{0}, limit(limit) {}

quint32 TextPool::hashOf(QStringView text)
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

bool TextPool::holds(qint32 index, QStringView text) const
{
    const quint32 start = starts[size_t(index)];
    const quint32 end = starts[size_t(index) + 1];
    return RecordFields::same(QStringView(units.data() + start, qsizetype(end - start)), text);
}

QString TextPool::get(QStringView text)
{
    return take(index(text), text);
}

qint32 TextPool::index(QStringView text)
{
    if (text.isEmpty())
        return -1;
    const quint32 h = hashOf(text);
    const size_t mask = table.size() - 1;
    size_t at = h & mask;
    for (;; at = (at + 1) & mask) {
        const Slot slot = table[at];
        if (slot.index < 0)
            break;
        if (slot.hash == h && holds(slot.index, text)) {
            // Taking the copy writes its count: the line is wanted for writing.
            __builtin_prefetch(texts[size_t(slot.index)].data_ptr().d_ptr(), 1);
            return slot.index;
        }
    }
    if (qsizetype(texts.size()) >= limit)
        return -1;
    const qint32 index = qint32(texts.size());
    table[at] = {h, index};
    texts.push_back(text.toString());
    units.insert(units.end(), text.utf16(), text.utf16() + text.size());
    starts.push_back(quint32(units.size()));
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
        if (slot.index < 0)
            continue;
        size_t at = slot.hash & mask;
        while (bigger[at].index >= 0)
            at = (at + 1) & mask;
        bigger[at] = slot;
    }
    table.swap(bigger);
}
