#include "LotSection.h"

#include "Utils.h"

#include <QThread>

#include <algorithm>

LotSection::LotSection(qint64 expected, std::function<quint32(const QString &)> hashOf)
    : hashOf(std::move(hashOf))
{
    const qint64 chunks = expected / std::max<qsizetype>(recordsPerChunk, 1);
    // (The processors this process may run on, not all the machine has.)
    const int hardware = std::max(1, QThread::idealThreadCount());
    // A chunk or two is made at once on the reading thread: no thread is worth starting for it.
    threads = int(std::clamp<qint64>(std::min<qint64>(chunks, std::min(maxThreads, hardware)), 1, 64));
}

LotSection::~LotSection()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    queuedOrStopping.notify_all();
    for (std::thread &t : workers)
        t.join();
}

void LotSection::add(QStringView record)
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

void LotSection::submit()
{
    Chunk &chunk = *chunks.back();
    if (threads <= 1) {
        make(chunk, own);
        chunk.state = Chunk::MADE;
        return;
    }
    {
        std::unique_lock lock(mutex);
        chunk.state = Chunk::QUEUED;
        queue.push_back(&chunk);
        // Reading far ahead of the other threads only keeps more text: help them instead.
        if (qsizetype(queue.size()) > 2 * threads)
            makeOldestQueued(lock, own);
    }
    if (workers.size() + 1 < size_t(threads)) {
        try {
            workers.emplace_back([this] { work(); });
        } catch (...) {
            // No more threads to be had: the ones there are, this one at least, do the work.
            threads = int(workers.size()) + 1;
        }
    }
    queuedOrStopping.notify_one();
}

void LotSection::work()
{
    LotRecords records;
    std::unique_lock lock(mutex);
    for (;;) {
        queuedOrStopping.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping)
            return;
        makeOldestQueued(lock, records);
    }
}

void LotSection::makeOldestQueued(std::unique_lock<std::mutex> &lock, LotRecords &records)
{
    if (queue.empty())
        return;
    Chunk *chunk = queue.front();
    queue.pop_front();
    chunk->state = Chunk::MAKING;
    lock.unlock();
    make(*chunk, records);
    lock.lock();
    chunk->state = Chunk::MADE;
    chunkMade.notify_all();
}

void LotSection::make(Chunk &chunk, LotRecords &records) const
{
    const size_t n = chunk.ends.size();
    size_t i = 0;
    try {
        records.restart();
        chunk.made.resize(n);
        for (; i < n; ++i) {
            Made &m = chunk.made[i];
            m.fields = records.split(chunk.record(i));
            // The read ends at a short record: nothing after it is looked at.
            if (m.fields < LotRecords::FIELDS)
                break;
            const quint32 filled = records.filledTextFields();
            for (quint32 first = filled & ~chunk.filled; first != 0; first &= first - 1)
                chunk.leadingEmpty[__builtin_ctz(first)] = qsizetype(i);
            chunk.filled |= filled;
            m.lot = records.make();
            m.again = m.lot;
            const Lot &lot = *m.lot;
            m.key = Utils::toUpper(lot.lotNo);
            m.hash = hashOf(m.key);
            m.badMinimumQty = lot.qtyChoiceMin < 0;
            m.badSelectedQty = lot.qtyChoiceSelectedQtyFromWinner < 0;
            m.askingNotZero = records.askingNotZero(lot);
            m.inGroupOrSet = !lot.headLotNoGroupOrSet.isEmpty();
            m.plainWidth = Utils::trim(lot.lotNo).size();
            for (QChar c : lot.lotNo) {
                if (c.unicode() > 0x7E || c == u'[') {
                    m.plainWidth = -1;
                    break;
                }
            }
        }
    } catch (...) {
        chunk.failed = std::current_exception();
    }
    for (int k = 0; k < LotRecords::FIELDS; ++k) {
        if (!(chunk.filled & (quint32(1) << k)))
            chunk.leadingEmpty[k] = qsizetype(i);
    }
}

void LotSection::asIfMadeInOneRun(Chunk &chunk) const
{
    for (quint32 fields = filledBefore; fields != 0; fields &= fields - 1) {
        const int k = __builtin_ctz(fields);
        for (qsizetype j = 0; j < chunk.leadingEmpty[k]; ++j) {
            Made &m = chunk.made[size_t(j)];
            LotRecords::emptyNotNull(*m.lot, k);
            // The index's key follows the number (the hash of an empty text is that of a null one).
            if (k == LotRecords::LOT_NO)
                m.key = Utils::toUpper(m.lot->lotNo);
        }
    }
}

bool LotSection::take(Made &out, bool wait)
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
            std::unique_lock lock(mutex);
            // (The front is the oldest chunk queued, if it still is.)
            if (front.state == Chunk::QUEUED)
                makeOldestQueued(lock, own);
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
