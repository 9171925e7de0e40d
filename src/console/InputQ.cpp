#include "InputQ.h"

#include "PanelLogin.h"
#include "SessionSocket.h"
#include "Utils.h"

#include <vector>

namespace {

bool isHighBidUpdate(const QString &t)
{
    return !t.isEmpty() && t.at(0) == QLatin1Char('w');
}

} // namespace

InputQ::InputQ(PanelLogin *login, std::shared_ptr<SessionSocket> socket)
    : login(login), socket(std::move(socket))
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

void InputQ::push(Element e)
{
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(e));
    }
    cv.notify_one();
}

void InputQ::append(const QString &text)
{
    Element e;
    e.text = text;
    push(std::move(e));
}

void InputQ::appendBlock(const QStringList &block)
{
    Element e;
    e.block = block;
    e.isBlock = true;
    push(std::move(e));
}

void InputQ::run()
{
    // Frames that are already buffered are handed over together, so that a burst reaches the taker as one
    // run instead of one frame per wake-up.
    std::vector<Element> pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        {
            std::lock_guard lock(mutex);
            for (Element &e : pending)
                queue.push_back(std::move(e));
        }
        pending.clear();
        cv.notify_one();
    };
    while (!mustStopDeQueue.load()) {
        QString line = login->readFromServer(socket);
        Element e;
        if (!line.isEmpty() && line.at(0).unicode() == 0xA8) {
            if (auto block = login->readFromServerArrayOfStrings(line, socket)) {
                e.block = std::move(*block);
                e.isBlock = true;
                pending.push_back(std::move(e));
                if (!socket->frameBuffered())
                    flush();
                continue;
            }
            line = QStringLiteral("*");
        }
        const bool last = line == QLatin1String("*") || line.startsWith(QLatin1Char('t'));
        e.text = std::move(line);
        pending.push_back(std::move(e));
        if (last)
            break;
        if (!socket->frameBuffered() || pending.size() >= 4096)
            flush();
    }
    flush();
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
    if (queue.front().isBlock) {
        batch.texts = std::move(queue.front().block);
        batch.isArrayBlock = true;
        queue.pop_front();
        return batch;
    }
    while (!queue.empty() && !queue.front().isBlock && isHighBidUpdate(queue.front().text)) {
        batch.texts.append(std::move(queue.front().text));
        queue.pop_front();
    }
    if (batch.texts.isEmpty()) {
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
