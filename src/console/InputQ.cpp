#include "InputQ.h"

#include "PanelLogin.h"
#include "SessionLink.h"
#include "SessionSocket.h"
#include "Utils.h"

namespace {

bool isHighBidUpdate(const QString &t)
{
    return !t.isEmpty() && t.at(0) == QLatin1Char('w');
}

} // namespace

InputQ::InputQ(PanelLogin *login, std::shared_ptr<SessionLink> link)
    : login(login), link(std::move(link)),
      maxElements(login ? login->settings.maxQueuedMessages : SessionSettings().maxQueuedMessages),
      maxChars(login ? login->settings.maxQueuedChars : SessionSettings().maxQueuedChars)
{}

InputQ::~InputQ()
{
    stopDeQueue();
    join();
}

void InputQ::start()
{
    running.store(true);
    started.store(true);
    reader = std::thread([this] { run(); });
}

void InputQ::join()
{
    if (reader.joinable() && reader.get_id() != std::this_thread::get_id())
        reader.join();
}

void InputQ::write(const QString &text)
{
    if (debug)
        Utils::printLine(text);
}

qsizetype InputQ::charsOf(const QStringList &block)
{
    qsizetype n = 0;
    for (const QString &v : block)
        n += v.size();
    return n;
}

void InputQ::push(Element e)
{
    {
        std::lock_guard lock(mutex);
        elements.fetch_add(1);
        chars.fetch_add(e.chars);
        queue.push_back(std::move(e));
    }
    cv.notify_one();
}

void InputQ::pushAll(std::deque<Element> &pending)
{
    if (pending.empty())
        return;
    {
        std::lock_guard lock(mutex);
        for (Element &e : pending) {
            elements.fetch_add(1);
            chars.fetch_add(e.chars);
            queue.push_back(std::move(e));
        }
    }
    pending.clear();
    cv.notify_one();
}

void InputQ::append(const QString &text)
{
    Element e;
    e.text = text;
    e.chars = text.size();
    push(std::move(e));
}

void InputQ::appendBlock(const QStringList &block)
{
    Element e;
    e.block = block;
    e.isBlock = true;
    e.chars = charsOf(block);
    push(std::move(e));
}

void InputQ::run()
{
    // Frames that are already buffered are handed over together, so that a burst reaches the taker as one
    // run instead of one frame per wake-up.
    std::deque<Element> pending;
    qsizetype pendingChars = 0;
    const SessionSocket *id = link->socket.get();
    auto overflow = [&](const QString &what) {
        login->fatalIOOn(id, QStringLiteral("InputQ: ") + what, messQueueFull);
    };
    while (!mustStopDeQueue.load()) {
        if (elements.load() + qsizetype(pending.size()) >= maxElements) {
            overflow(Utils::decimal(maxElements) + QStringLiteral(" messages waiting to be processed"));
            Element e;
            e.text = QStringLiteral("*");
            pending.push_back(std::move(e));
            break;
        }
        QString line = login->readFromServer(link);
        Element e;
        if (!line.isEmpty() && line.at(0).unicode() == 0xA8) {
            const qsizetype room = maxChars - chars.load() - pendingChars;
            std::optional<QStringList> block;
            if (room > 0)
                block = login->readFromServerArrayOfStrings(line, link, room);
            else
                overflow(QStringLiteral("more than ") + Utils::decimal(maxChars) +
                         QStringLiteral(" characters waiting to be processed"));
            if (block) {
                e.chars = charsOf(*block);
                e.block = std::move(*block);
                e.isBlock = true;
                pendingChars += e.chars;
                pending.push_back(std::move(e));
                if (!link->socket->frameBuffered()) {
                    pushAll(pending);
                    pendingChars = 0;
                }
                continue;
            }
            line = QStringLiteral("*");
        }
        if (chars.load() + pendingChars + line.size() > maxChars) {
            overflow(QStringLiteral("more than ") + Utils::decimal(maxChars) +
                     QStringLiteral(" characters waiting to be processed"));
            line = QStringLiteral("*");
        }
        const bool last = line == QLatin1String("*") || line.startsWith(QLatin1Char('t'));
        e.chars = line.size();
        e.text = std::move(line);
        pendingChars += e.chars;
        pending.push_back(std::move(e));
        if (last)
            break;
        if (!link->socket->frameBuffered() || pending.size() >= 4096) {
            pushAll(pending);
            pendingChars = 0;
        }
    }
    pushAll(pending);
    running.store(false);
    Utils::printLine(QStringLiteral("InputQ terminated."));
}

std::optional<MessageBatch> InputQ::deQueue()
{
    std::unique_lock lock(mutex);
    cv.wait(lock, [this] { return mustStopDeQueue.load() || !queue.empty(); });
    if (mustStopDeQueue.load())
        return std::nullopt;
    MessageBatch batch;
    auto take = [this] {
        elements.fetch_sub(1);
        chars.fetch_sub(queue.front().chars);
    };
    if (queue.front().isBlock) {
        take();
        batch.texts = std::move(queue.front().block);
        batch.isArrayBlock = true;
        queue.pop_front();
        return batch;
    }
    while (!queue.empty() && !queue.front().isBlock && isHighBidUpdate(queue.front().text)) {
        take();
        batch.texts.append(std::move(queue.front().text));
        queue.pop_front();
    }
    if (batch.texts.isEmpty()) {
        take();
        batch.texts.append(std::move(queue.front().text));
        queue.pop_front();
    }
    return batch;
}

void InputQ::stopDeQueue()
{
    mustStopDeQueue.store(true);
    cv.notify_all();
}
