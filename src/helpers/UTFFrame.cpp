#include "UTFFrame.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Units 0x0001..0x007F take one byte; 0x0000 and 0x0080..0x07FF two; the rest three.
inline qsizetype unitLength(char16_t c)
{
    if (c - 1u < 0x7Fu)
        return 1;
    return c < 0x800 ? 2 : 3;
}

#if defined(__SSE2__)
// Two mask bits per unit of v, set for the units in 0x0001..0x007F.
inline int oneByteMask(__m128i v)
{
    const __m128i shifted = _mm_sub_epi16(v, _mm_set1_epi16(1)); // 0 wraps to 0xFFFF
    const __m128i over = _mm_subs_epu16(shifted, _mm_set1_epi16(0x7E));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128()));
}

// One mask bit per byte of v, set for the bytes outside 0x01..0x7F.
inline int notAsciiMask(__m128i v)
{
    return _mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
}
#endif

// Bytes of the modified form of src[0..n).
qsizetype formLength(const char16_t *src, qsizetype n)
{
    qsizetype length = n;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Counts, lane by lane, one extra byte for each unit outside 0x0001..0x007F and one more for each
    // unit from 0x0800 on; the 16-bit lane counters are folded into length before they can overflow.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i max1 = _mm_set1_epi16(0x7E);
    const __m128i max2 = _mm_set1_epi16(0x7FF);
    while (i + 8 <= n) {
        __m128i extra = zero;
        for (int k = 0; k < 8192 && i + 8 <= n; ++k, i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
            const __m128i over1 = _mm_subs_epu16(_mm_sub_epi16(v, one), max1);
            const __m128i over2 = _mm_subs_epu16(v, max2);
            // cmpeq gives all ones (-1) for a unit that needs no extra byte; add 1 + that.
            extra = _mm_add_epi16(extra, _mm_add_epi16(one, _mm_cmpeq_epi16(over1, zero)));
            extra = _mm_add_epi16(extra, _mm_add_epi16(one, _mm_cmpeq_epi16(over2, zero)));
        }
        alignas(16) uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), extra);
        for (uint16_t lane : lanes)
            length += lane;
    }
#endif
    for (; i < n; ++i)
        length += unitLength(src[i]) - 1;
    return length;
}

inline unsigned char *putUnit(unsigned char *dst, char16_t c)
{
    if (c - 1u < 0x7Fu) {
        *dst++ = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
        *dst++ = static_cast<unsigned char>(0xC0 | (c >> 6));
        *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
        *dst++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        *dst++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return dst;
}

// Encodes src[i..n) at dst, given that the destination holds the whole remaining form.
void encodeUnits(const char16_t *src, qsizetype i, qsizetype n, unsigned char *dst)
{
#if defined(__SSE2__)
    // Whole blocks are narrowed and stored even when only their first units are one-byte units:
    // the destination has room, since the units still to come take at least one byte each.
    while (i + 16 <= n) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + 8));
        const int maskA = oneByteMask(a);
        if (maskA == 0xFFFF && oneByteMask(b) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
            dst += 16;
            i += 16;
            continue;
        }
        if (maskA == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, a));
            dst += 8;
            i += 8;
            continue;
        }
        for (const qsizetype end = i + 8; i < end; ++i)
            dst = putUnit(dst, src[i]);
    }
#endif
    for (; i < n; ++i)
        dst = putUnit(dst, src[i]);
}

void setError(QString *error, const char *what, qsizetype at);

// Decodes the one multi-byte sequence (or fault) at src[i]; returns the bytes it took, 0 on a fault.
inline qsizetype getSequence(const unsigned char *src, qsizetype i, qsizetype size, char16_t *dst,
                             QString *error)
{
    const unsigned c = src[i];
    if ((c & 0xE0) == 0xC0) {
        if (i + 1 >= size) {
            setError(error, "truncated sequence", i);
            return 0;
        }
        const unsigned c2 = src[i + 1];
        if ((c2 & 0xC0) != 0x80) {
            setError(error, "bad continuation byte", i + 1);
            return 0;
        }
        const unsigned v = ((c & 0x1F) << 6) | (c2 & 0x3F);
        if (v < 0x80 && v != 0) {
            setError(error, "overlong form", i);
            return 0;
        }
        *dst = static_cast<char16_t>(v);
        return 2;
    }
    if ((c & 0xF0) == 0xE0) {
        if (i + 2 >= size) {
            setError(error, "truncated sequence", i);
            return 0;
        }
        const unsigned c2 = src[i + 1];
        const unsigned c3 = src[i + 2];
        if ((c2 & 0xC0) != 0x80) {
            setError(error, "bad continuation byte", i + 1);
            return 0;
        }
        if ((c3 & 0xC0) != 0x80) {
            setError(error, "bad continuation byte", i + 2);
            return 0;
        }
        const unsigned v = ((c & 0x0F) << 12) | ((c2 & 0x3F) << 6) | (c3 & 0x3F);
        if (v < 0x800) {
            setError(error, "overlong form", i);
            return 0;
        }
        *dst = static_cast<char16_t>(v);
        return 3;
    }
    if (c == 0)
        setError(error, "raw zero byte (U+0000 must be C0 80)", i);
    else if ((c & 0xC0) == 0x80)
        setError(error, "continuation byte without a lead byte", i);
    else
        setError(error, "4-byte or invalid lead byte", i);
    return 0;
}

void setError(QString *error, const char *what, qsizetype at)
{
    if (error)
        *error = QStringLiteral("Malformed frame: %1 at byte %2").arg(QLatin1String(what)).arg(at);
}

} // namespace

qsizetype UTFFrame::encodedLength(const QString &text)
{
    return formLength(reinterpret_cast<const char16_t *>(text.constData()), text.size());
}

bool UTFFrame::appendFrame(QByteArray &out, const QString &text)
{
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    // Every unit takes at least one byte.
    if (n > MAX_FRAME_BYTES)
        return false;
    const qsizetype start = out.size();

    // Most texts are ASCII: narrow optimistically and measure only once a wider unit turns up.
    out.resize(start + 2 + n);
    unsigned char *dst = reinterpret_cast<unsigned char *>(out.data()) + start + 2;
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16, dst += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + 8));
        if ((oneByteMask(a) & oneByteMask(b)) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n && src[i] - 1u < 0x7Fu; ++i)
        *dst++ = static_cast<unsigned char>(src[i]);

    qsizetype length = n;
    if (i < n) {
        length = i + formLength(src + i, n - i);
        if (length > MAX_FRAME_BYTES) {
            out.resize(start);
            return false;
        }
        out.resize(start + 2 + length);
        encodeUnits(src, i, n, reinterpret_cast<unsigned char *>(out.data()) + start + 2 + i);
    }
    unsigned char *header = reinterpret_cast<unsigned char *>(out.data()) + start;
    header[0] = static_cast<unsigned char>(length >> 8);
    header[1] = static_cast<unsigned char>(length & 0xFF);
    return true;
}

bool UTFFrame::decode(const char *data, qsizetype size, QString &out, QString *error)
{
    QString text;
    if (!decodeInto(data, size, text, error))
        return false;
    out.swap(text);
    return true;
}

bool UTFFrame::decodeInto(const char *data, qsizetype size, QString &text, QString *error)
{
    if (size < 0 || (size > 0 && !data)) {
        setError(error, "invalid buffer", 0);
        return false;
    }
    // Every unit takes at least one byte, so size units always suffice; and the units written never
    // run ahead of the bytes read, so a whole block of 16 may be widened wherever 16 bytes remain.
    if (text.isDetached() && text.data_ptr().freeSpaceAtBegin() == 0 && text.capacity() >= size)
        text.resize(size);
    else
        text = QString(size, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(text.data());
    char16_t *const begin = dst;
    const unsigned char *src = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 8), _mm_unpackhi_epi8(v, zero));
        const int mask = notAsciiMask(v);
        if (mask == 0) {
            dst += 16;
            i += 16;
            continue;
        }
        const int run = __builtin_ctz(unsigned(mask));
        dst += run;
        i += run;
        const qsizetype taken = getSequence(src, i, size, dst, error);
        if (taken == 0)
            return false;
        ++dst;
        i += taken;
    }
    // The same eight bytes at a time: most fields and short frames end in such a tail.
    while (i + 8 <= size) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi8(v, zero));
        const int mask = notAsciiMask(v) & 0xFF;
        if (mask == 0) {
            dst += 8;
            i += 8;
            continue;
        }
        const int run = __builtin_ctz(unsigned(mask));
        dst += run;
        i += run;
        const qsizetype taken = getSequence(src, i, size, dst, error);
        if (taken == 0)
            return false;
        ++dst;
        i += taken;
    }
#endif
    while (i < size) {
        if (src[i] - 1u < 0x7Fu) {
            *dst++ = src[i++];
            continue;
        }
        const qsizetype taken = getSequence(src, i, size, dst, error);
        if (taken == 0)
            return false;
        ++dst;
        i += taken;
    }
    text.truncate(dst - begin);
    return true;
}
