#pragma once

#include "TaskThreads.h"

#include <QString>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The sizes of the record sections; settings for tests, shared by every kind.
struct RecordSectionSettings
{
    // Records per chunk, and the most threads used, the reading thread included.
    static inline qsizetype recordsPerChunk = 256;
    static inline int maxThreads = 4;
};

// A section of records of an Auction State (lots, bidders), made into objects on a few threads while
// the records are still being read. Records are kept in chunks; a chunk, once full, is made by
// whichever thread is free (the reading thread too, when it would otherwise wait or run too far
// ahead), each with a Maker of its own that starts afresh at the chunk. The objects are taken back in
// the order of their records, with the texts that making every record in turn on one thread would give
// them.
//
// Kind gives:
// - FIELDS, the fields of a record (at most 32);
// - Made, what one record gives, with a QStringView record member;
// - Maker, with restart() (the next record made is taken as the first) and
//   bool make(QStringView record, Made &made, quint32 &filled, const HashOf &hashOf), which makes one
//   record after the one before, sets a bit (1 << position) in filled for each field not empty, and
//   answers false when the read ends at this record (nothing after it is looked at);
// - emptyNotNull(Made &, int field): the field of made as an empty field is made once the field was
//   filled in a record before (empty, not null).
template <typename Kind>
class RecordSection : public RecordSectionSettings
{
public:
    using Made = typename Kind::Made;
    using HashOf = std::function<quint32(const QString &)>;

    // expected: how many records the state announces (only sizes the work; any number may come).
    RecordSection(qint64 expected, HashOf hashOf) : hashOf(std::move(hashOf)), threads(threadsFor(expected))
    {}
    RecordSection(const RecordSection &) = delete;
    RecordSection &operator=(const RecordSection &) = delete;

    // Keeps a copy of record as the next record.
    void add(QStringView record)
    {
        if (chunks.empty() || chunks.back()->state.load(std::memory_order_relaxed) != Chunk::FILLING) {
            chunks.push_back(std::make_unique<Chunk>());
            chunks.back()->ends.reserve(size_t(std::max<qsizetype>(recordsPerChunk, 1)));
        }
        Chunk &chunk = *chunks.back();
        chunk.text.insert(chunk.text.end(), record.utf16(), record.utf16() + record.size());
        chunk.ends.push_back(qsizetype(chunk.text.size()));
        if (qsizetype(chunk.ends.size()) >= recordsPerChunk)
            submit();
    }

    // The next record's object, in order. Without wait, only once its chunk is made; false when it is
    // not yet (without wait) or when every record added has been taken. out.record is valid until the
    // next take().
    bool take(Made &out, bool wait)
    {
        for (;;) {
            if (chunks.empty())
                return false;
            Chunk &front = *chunks.front();
            int state = front.state.load(std::memory_order_acquire);
            if (state == Chunk::FILLING) {
                if (!wait || front.ends.empty())
                    return false;
                submit();
                continue;
            }
            if (state != Chunk::MADE) {
                if (!wait)
                    return false;
                // Chunks still queued are made here (the oldest first: the front, if it still is);
                // else the front is being made on another thread.
                if (threads.runOne())
                    continue;
                std::unique_lock lock(mutex);
                chunkMade.wait(lock, [&front] { return front.state == Chunk::MADE; });
                continue;
            }
            if (!frontChecked) {
                if (front.failed)
                    std::rethrow_exception(front.failed);
                asIfMadeInOneRun(front);
                frontChecked = true;
            }
            if (nextInFront < front.ends.size()) {
                const size_t i = nextInFront++;
                out = std::move(front.made[i]);
                out.record = front.record(i);
                return true;
            }
            filledBefore |= front.filled;
            chunks.pop_front();
            nextInFront = 0;
            frontChecked = false;
        }
    }

    // Reads count records, each by read() (false once the stream has failed) into record, and gives
    // take() each record's Made in order, as if it were taken as soon as it was read (null for the
    // record the stream could not give). The first failure take() answers is the answer. streamError
    // is false while the records read before a stream fault are taken: a fault among them is met
    // first.
    template <typename Read, typename Take>
    QString readAll(int count, const Read &read, const QString &record, bool &streamError, const Take &take)
    {
        Made made;
        for (int i = 0; i < count; ++i) {
            if (!read()) {
                streamError = false;
                while (this->take(made, true)) {
                    if (QString failure = take(&made); !failure.isEmpty())
                        return failure;
                }
                streamError = true;
                return take(nullptr);
            }
            add(record);
            while (this->take(made, false)) {
                if (QString failure = take(&made); !failure.isEmpty())
                    return failure;
            }
        }
        while (this->take(made, true)) {
            if (QString failure = take(&made); !failure.isEmpty())
                return failure;
        }
        return {};
    }

private:
    using Maker = typename Kind::Maker;
    static_assert(Kind::FIELDS <= 32);

    struct Chunk
    {
        std::vector<char16_t> text;
        std::vector<qsizetype> ends; // where each record's text ends
        std::vector<Made> made;
        // Fields filled in some record of the chunk, and for each the records before the first filled.
        quint32 filled = 0;
        qsizetype leadingEmpty[Kind::FIELDS] = {};
        std::exception_ptr failed;
        // Changed under the section's lock; read without it by the reading thread, which alone
        // changes chunks and the list of chunks.
        enum State { FILLING, QUEUED, MADE };
        std::atomic<int> state{FILLING};

        QStringView record(size_t i) const
        {
            const qsizetype start = i == 0 ? 0 : ends[i - 1];
            return QStringView(text.data() + start, ends[i] - start);
        }
    };

    void make(Chunk &chunk, Maker &maker) const
    {
        const size_t n = chunk.ends.size();
        size_t i = 0;
        try {
            maker.restart();
            chunk.made.resize(n);
            for (; i < n; ++i) {
                quint32 filled = 0;
                if (!maker.make(chunk.record(i), chunk.made[i], filled, hashOf))
                    break;
                for (quint32 first = filled & ~chunk.filled; first != 0; first &= first - 1)
                    chunk.leadingEmpty[__builtin_ctz(first)] = qsizetype(i);
                chunk.filled |= filled;
            }
        } catch (...) {
            chunk.failed = std::current_exception();
        }
        for (int k = 0; k < Kind::FIELDS; ++k) {
            if (!(chunk.filled & (quint32(1) << k)))
                chunk.leadingEmpty[k] = qsizetype(i);
        }
    }

    static int threadsFor(qint64 expected)
    {
        const qint64 chunks = expected / std::max<qsizetype>(recordsPerChunk, 1);
        // (The processors this process may run on, not all the machine has.)
        const int hardware = std::max(1, QThread::idealThreadCount());
        // A chunk or two is made at once on the reading thread: no thread is worth starting for it.
        return int(std::clamp<qint64>(std::min<qint64>(chunks, std::min(maxThreads, hardware)), 1, 64));
    }

    void submit()
    {
        Chunk &chunk = *chunks.back();
        chunk.state = Chunk::QUEUED;
        threads.give([this, &chunk](Maker &maker) {
            make(chunk, maker);
            {
                std::lock_guard lock(mutex);
                chunk.state = Chunk::MADE;
            }
            chunkMade.notify_all();
        });
    }

    // What an empty field of the chunk's first records would have been had the records before been
    // made in the same run: empty, not null, once the field was filled in a chunk before.
    void asIfMadeInOneRun(Chunk &chunk) const
    {
        for (quint32 fields = filledBefore; fields != 0; fields &= fields - 1) {
            const int k = __builtin_ctz(fields);
            for (qsizetype j = 0; j < chunk.leadingEmpty[k]; ++j)
                Kind::emptyNotNull(chunk.made[size_t(j)], k);
        }
    }

    HashOf hashOf;
    std::mutex mutex;
    std::condition_variable chunkMade;
    // From the chunk being taken to the one being filled.
    std::deque<std::unique_ptr<Chunk>> chunks;
    size_t nextInFront = 0;
    bool frontChecked = false;
    // Fields filled in a record of the chunks already taken.
    quint32 filledBefore = 0;
    // Last, so that its threads have ended before the chunks they make go.
    TaskThreads<Maker> threads;
};
