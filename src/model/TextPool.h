#pragma once

#include "TextBlock.h"

#include <QString>
#include <QStringView>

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

    static quint32 hash(QStringView text);
    // Hints only: the answer of index() does not depend on them.
    void fetchSlot(quint32 hash) const;
    void fetchText(quint32 hash) const;
    // Finds (or adds) text; -1 stands for a text past the limit, which take() copies from text.
    qint32 index(QStringView text, quint32 hash);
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
    void grow();

    std::vector<Slot> table;
    std::vector<QString> texts;
    // The texts are copied side by side into blocks: they are compared in less memory, and taking
    // a copy counts it in a block's header, which the cache keeps, instead of in a header of its own.
    TextBlock block;
    qsizetype limit;
};
