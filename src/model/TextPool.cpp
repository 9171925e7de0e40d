#include "TextPool.h"

#include <algorithm>
#include <cstring>

namespace {
// About 4 KiB: a block holds a few hundred names or amounts.
constexpr qsizetype BLOCK_UNITS = 2040;
} // namespace

TextPool::TextPool(qsizetype limit) : table(1024), limit(std::min<qsizetype>(limit, 65535)) {}

qint32 TextPool::add(QStringView text, quint32 hash, size_t at)
{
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
