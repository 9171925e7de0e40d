#pragma once

#include <QString>
#include <QStringView>

#include <cstring>
#include <utility>

// Copies of a record's texts made in one allocation. Each copy is a QString of its own that shares
// the block (which lives as long as any of them) and ends with a null, as every QString's text does;
// changing one copies it out first, as with any shared QString. A record whose fields each took an
// allocation of their own now takes one.
class TextBlock
{
public:
    TextBlock() = default;
    // Two blocks writing into one allocation would overwrite each other's texts.
    TextBlock(const TextBlock &) = delete;
    TextBlock &operator=(const TextBlock &) = delete;
    TextBlock(TextBlock &&other) noexcept
        : block(std::move(other.block)), next(std::exchange(other.next, nullptr)),
          end(std::exchange(other.end, nullptr))
    {}
    TextBlock &operator=(TextBlock &&other) noexcept
    {
        block = std::move(other.block);
        next = std::exchange(other.next, nullptr);
        end = std::exchange(other.end, nullptr);
        return *this;
    }
    // Room for count non-empty texts whose sizes add up to units.
    TextBlock(qsizetype units, qsizetype count)
    {
        if (count == 0)
            return;
        // Each text and its null; the block's own null ends the last one.
        block = QString(units + count - 1, Qt::Uninitialized);
        // Taken while the block is not yet shared: data() would copy it afterwards.
        next = reinterpret_cast<char16_t *>(block.data());
        end = next + units + count;
    }

    // Whether a text of size units still fits (never in a block made empty).
    bool fits(qsizetype units) const { return end - next > units; }

    // A copy of text, which must not be empty, in the room still left.
    QString add(QStringView text)
    {
        const qsizetype n = text.size();
        std::memcpy(next, text.utf16(), size_t(n) * sizeof(char16_t));
        return taken(n);
    }

    // The same, with a to z made upper-case (text must be ASCII).
    QString addAsciiUpper(QStringView text)
    {
        const qsizetype n = text.size();
        const char16_t *from = text.utf16();
        for (qsizetype i = 0; i < n; ++i)
            next[i] = char16_t(from[i] - u'a') < 26 ? char16_t(from[i] - (u'a' - u'A')) : from[i];
        return taken(n);
    }

private:
    QString taken(qsizetype n)
    {
        next[n] = u'\0';
        QString::DataPointer copy = std::as_const(block).data_ptr();
        copy.ptr = next;
        copy.size = n;
        next += n + 1;
        return QString(std::move(copy));
    }

    QString block;
    char16_t *next = nullptr;
    char16_t *end = nullptr;
};
