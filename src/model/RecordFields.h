#pragma once

#include <QString>
#include <QStringView>

// Walks the fields of one record split on a one-character delimiter, with the rules of the
// Tokenizer (an empty field between two delimiters, none after a trailing delimiter), without
// the copies the general splitter makes. Used on the large records of the Auction State.
class RecordFields
{
public:
    RecordFields(QStringView record, QChar delimiter) : s(record), delimiter(delimiter) {}

    // The next field into out; false once the position has reached the end of the record.
    bool next(QString &out)
    {
        if (pos >= s.size())
            return false;
        qsizetype i = s.indexOf(delimiter, pos);
        if (i < 0)
            i = s.size();
        out = s.mid(pos, i - pos).toString();
        pos = i + 1;
        return true;
    }
    // As next(QString &), reusing previous (the same field of the record before) when the text is
    // equal, so that columns that repeat from record to record share one copy.
    bool next(QString &out, QString &previous)
    {
        QStringView v;
        if (!next(v))
            return false;
        if (v != previous)
            previous = v.toString();
        out = previous;
        return true;
    }
    // The same as a view into the record.
    bool next(QStringView &out)
    {
        if (pos >= s.size())
            return false;
        qsizetype i = s.indexOf(delimiter, pos);
        if (i < 0)
            i = s.size();
        out = s.mid(pos, i - pos);
        pos = i + 1;
        return true;
    }

private:
    QStringView s;
    QChar delimiter;
    qsizetype pos = 0;
};
