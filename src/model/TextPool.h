#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Hands out one shared copy of each text it is given, so that texts repeated over many records (the
// bidders' names, amounts) are stored once. It takes at most `limit` different texts; past that, new
// texts are copied as they come. Lookups compare against a compact copy of the texts, so that they
// do not visit the strings themselves scattered over the heap.
class TextPool
{
public:
    explicit TextPool(qsizetype limit = 1 << 16);

    QString get(QStringView text);
    // The same in two steps, so that a caller can look many texts up before it takes any: index()
    // finds (or adds) the text and has its copy fetched into the cache; take() gives that copy. -1
    // stands for a text past the limit, which take() copies from text.
    qint32 index(QStringView text);
    QString take(qint32 index, QStringView text) const
    {
        return index >= 0 ? texts[size_t(index)] : text.toString();
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        qint32 index = -1; // -1: free
    };
    static quint32 hashOf(QStringView text);
    bool holds(qint32 index, QStringView text) const;
    void grow();

    std::vector<Slot> table;
    std::vector<QString> texts;
    std::vector<char16_t> units; // every text, one after the other
    std::vector<quint32> starts; // where text i begins in units; one more for the end
    qsizetype limit;
};
