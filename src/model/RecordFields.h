#pragma once

#include <QString>
#include <QStringView>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Walks the fields of one record split on a one-character delimiter, with the rules of the
// Tokenizer (an empty field between two delimiters, none after a trailing delimiter), without
// the copies the general splitter makes. Used on the large records of the Auction State.
class RecordFields
{
public:
    RecordFields(QStringView record, QChar delimiter) : s(record), delimiter(delimiter.unicode()) {}

    // The next field into out; false once the position has reached the end of the record.
    bool next(QString &out)
    {
        QStringView v;
        if (!next(v))
            return false;
        out = v.toString();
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
    // Up to max fields into out, as that many calls of next() give them; returns how many there were.
    qsizetype split(QStringView *out, qsizetype max)
    {
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        qsizetype got = 0;
        qsizetype start = pos;
        qsizetype i = pos;
#if defined(__SSE2__)
        const __m128i needle = _mm_set1_epi16(static_cast<short>(delimiter));
        // Sixteen units at a time, one bit per unit found (the two comparisons packed into bytes).
        for (; got < max && i + 16 <= n; i += 16) {
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 8));
            unsigned mask = unsigned(
                _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(lo, needle), _mm_cmpeq_epi16(hi, needle))));
            if (max - got >= 16) {
                // Room for all of them: no need to count on the way.
                for (; mask != 0; mask &= mask - 1) {
                    const qsizetype at = i + __builtin_ctz(mask);
                    out[got++] = QStringView(p + start, at - start);
                    start = at + 1;
                }
                continue;
            }
            for (; mask != 0 && got < max; mask &= mask - 1) {
                const qsizetype at = i + __builtin_ctz(mask);
                out[got++] = QStringView(p + start, at - start);
                start = at + 1;
            }
        }
        // Then eight.
        for (; got < max && i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            // One bit per unit found.
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, needle))) & 0x5555u;
            if (max - got >= 8) {
                // Room for all eight: no need to count on the way.
                for (; mask != 0; mask &= mask - 1) {
                    const qsizetype at = i + (__builtin_ctz(mask) >> 1);
                    out[got++] = QStringView(p + start, at - start);
                    start = at + 1;
                }
                continue;
            }
            for (; mask != 0 && got < max; mask &= mask - 1) {
                const qsizetype at = i + (__builtin_ctz(mask) >> 1);
                out[got++] = QStringView(p + start, at - start);
                start = at + 1;
            }
        }
#endif
        for (; got < max && i < n; ++i) {
            if (p[i] == delimiter) {
                out[got++] = QStringView(p + start, i - start);
                start = i + 1;
            }
        }
        if (got < max && start < n) {
            out[got++] = QStringView(p + start, n - start);
            start = n + 1;
        }
        pos = start;
        return got;
    }
    // The same as a view into the record.
    bool next(QStringView &out)
    {
        if (pos >= s.size())
            return false;
        const qsizetype i = find(s, pos, delimiter);
        out = s.sliced(pos, i - pos);
        pos = i + 1;
        return true;
    }

    // Index of the first c in text from position from on, or text's size.
    static qsizetype find(QStringView text, qsizetype from, char16_t c)
    {
        const char16_t *p = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = from;
#if defined(__SSE2__)
        const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, needle));
            if (mask != 0)
                return i + (__builtin_ctz(unsigned(mask)) >> 1);
        }
#endif
        for (; i < n; ++i) {
            if (p[i] == c)
                return i;
        }
        return n;
    }

    // Whether a and b hold the same units (null and empty are the same).
    static bool same(QStringView a, QStringView b)
    {
        if (a.size() != b.size())
            return false;
        // Inline, eight bytes at a time and the rest at most two steps: the texts are short and a
        // library call costs more.
        const char *x = reinterpret_cast<const char *>(a.utf16());
        const char *y = reinterpret_cast<const char *>(b.utf16());
        qsizetype bytes = a.size() * qsizetype(sizeof(char16_t));
        for (; bytes >= 8; bytes -= 8, x += 8, y += 8) {
            quint64 u, v;
            std::memcpy(&u, x, 8);
            std::memcpy(&v, y, 8);
            if (u != v)
                return false;
        }
        if (bytes >= 4) {
            quint32 u, v;
            std::memcpy(&u, x, 4);
            std::memcpy(&v, y, 4);
            if (u != v)
                return false;
            bytes -= 4;
            x += 4;
            y += 4;
        }
        if (bytes >= 2) {
            quint16 u, v;
            std::memcpy(&u, x, 2);
            std::memcpy(&v, y, 2);
            if (u != v)
                return false;
        }
        return true;
    }

    // How many times c occurs in text.
    static qsizetype count(QStringView text, char16_t c)
    {
        const char16_t *p = text.utf16();
        const qsizetype n = text.size();
        qsizetype found = 0;
        qsizetype i = 0;
#if defined(__SSE2__)
        // Each lane counts down by one per unit found; lanes are summed before they could wrap.
        const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
        while (i + 8 <= n) {
            __m128i lanes = _mm_setzero_si128();
            for (int k = 0; k < 32767 && i + 8 <= n; ++k, i += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                lanes = _mm_add_epi16(lanes, _mm_cmpeq_epi16(v, needle));
            }
            alignas(16) short sums[8];
            _mm_store_si128(reinterpret_cast<__m128i *>(sums), lanes);
            for (short sum : sums)
                found -= sum;
        }
#endif
        for (; i < n; ++i)
            found += p[i] == c;
        return found;
    }

private:
    QStringView s;
    char16_t delimiter;
    qsizetype pos = 0;
};
