#pragma once

#include "Lot.h"
#include "LotRecords.h"

#include <QStringView>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The lot records of an Auction State, made into lots on a few threads while the records are still
// being read. Records are kept in chunks; a chunk, once full, is made by whichever thread is free
// (the reading thread too, when it would otherwise wait or run too far ahead), each with a
// LotRecords of its own that starts afresh at the chunk. The lots are taken back in the order of
// their records, with the texts that making every record in turn on one thread would give them.
class LotSection
{
public:
    // One record's lot, with what entering it in the model needs, worked out on the thread that made
    // it (so that the reading thread need not fetch the lot from another's cache).
    struct Made
    {
        // Null when the record has fewer fields than a lot record.
        std::shared_ptr<Lot> lot;
        // A second reference to the lot, for the index.
        std::shared_ptr<Lot> again;
        // The lot number upper-cased, and its hash in the index.
        QString key;
        quint32 hash = 0;
        qsizetype fields = 0;
        bool badMinimumQty = false;
        bool badSelectedQty = false;
        bool askingNotZero = false;
        bool inGroupOrSet = false;
        // The lot number's size trimmed when it holds no character that expanding could widen; else -1.
        qsizetype plainWidth = -1;
        // The record's text: valid until the next take().
        QStringView record;
    };

    // expected: how many records the state announces (only sizes the work; any number may come).
    explicit LotSection(qint64 expected, std::function<quint32(const QString &)> hashOf);
    ~LotSection();
    LotSection(const LotSection &) = delete;
    LotSection &operator=(const LotSection &) = delete;

    // Keeps a copy of record as the next record.
    void add(QStringView record);
    // The next record's lot, in order. Without wait, only once its chunk is made; false when it is not
    // yet (without wait) or when every record added has been taken.
    bool take(Made &out, bool wait);

    // Records per chunk and the most threads used, the reading thread included; settings for tests.
    static inline qsizetype recordsPerChunk = 256;
    static inline int maxThreads = 4;

private:
    struct Chunk
    {
        std::vector<char16_t> text;
        std::vector<qsizetype> ends; // where each record's text ends
        std::vector<Made> made;
        // Text fields filled in some lot of the chunk, and for each the lots before the first filled.
        quint32 filled = 0;
        qsizetype leadingEmpty[LotRecords::FIELDS] = {};
        std::exception_ptr failed;
        // Changed under the section's lock; read without it by the reading thread, which alone
        // changes chunks and the list of chunks.
        enum State { FILLING, QUEUED, MAKING, MADE };
        std::atomic<int> state{FILLING};

        QStringView record(size_t i) const
        {
            const qsizetype start = i == 0 ? 0 : ends[i - 1];
            return QStringView(text.data() + start, ends[i] - start);
        }
    };
    void make(Chunk &chunk, LotRecords &records) const;
    void submit();
    void work();
    // Makes the oldest queued chunk on this thread with records (the lock is left while it does).
    void makeOldestQueued(std::unique_lock<std::mutex> &lock, LotRecords &records);
    // What an empty field of the chunk's first lots would have been had the lots before been made
    // in the same run: empty, not null, once the field was filled in a chunk before.
    void asIfMadeInOneRun(Chunk &chunk) const;

    std::function<quint32(const QString &)> hashOf;
    int threads = 1;
    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable queuedOrStopping;
    std::condition_variable chunkMade;
    bool stopping = false;
    // From the chunk being taken to the one being filled.
    std::deque<std::unique_ptr<Chunk>> chunks;
    std::deque<Chunk *> queue;
    size_t nextInFront = 0;
    bool frontChecked = false;
    // Text fields filled in a lot of the chunks already taken.
    quint32 filledBefore = 0;
    LotRecords own;
};
