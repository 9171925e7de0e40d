#include "TestAuctionServer.h"

#include "AllUsersScript.h"
#include "ChoiceScript.h"
#include "GroupsScript.h"
#include "LotsScript.h"
#include "RelayServerScript.h"
#include "RingScript.h"
#include "SettingsScript.h"
#include "UsersScript.h"

#include "UTFFrame.h"
#include "Utils.h"

#include <archive.h>
#include <archive_entry.h>
#include <asio.hpp>
#include <sys/socket.h>
#include <utility>

using asio::ip::tcp;

namespace {

void shutdownFd(int fd)
{
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

} // namespace

struct TestAuctionServer::Impl
{
    asio::io_context ctx;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::mutex socketMutex; // guards the two pointers below (not the I/O)
    std::shared_ptr<tcp::socket> session;
    std::shared_ptr<tcp::acceptor> handOff;
    std::mutex writeMutex;
};

TestAuctionServer::TestAuctionServer() : d(std::make_unique<Impl>()) {}

TestAuctionServer::~TestAuctionServer()
{
    stop();
    // The choice script may outlive the server: it must not send through it any more.
    setChoiceScript(nullptr);
}

bool TestAuctionServer::start(quint16 port)
{
    asio::error_code ec;
    auto acc = std::make_unique<tcp::acceptor>(d->ctx);
    const tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), port);
    acc->open(ep.protocol(), ec);
    if (!ec)
        acc->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acc->bind(ep, ec);
    if (!ec)
        acc->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return false;
    mainPortNo = acc->local_endpoint().port();
    d->acceptor = std::move(acc);
    stopping.store(false);
    thread = std::thread([this] { run(); });
    return true;
}

void TestAuctionServer::stop()
{
    if (!thread.joinable())
        return;
    {
        std::lock_guard lock(mutex);
        stopping.store(true);
    }
    changed.notify_all();
    {
        std::lock_guard lock(d->socketMutex);
        shutdownFd(d->acceptor->native_handle());
        if (d->handOff)
            shutdownFd(d->handOff->native_handle());
        if (d->session)
            shutdownFd(d->session->native_handle());
    }
    thread.join();
    asio::error_code ec;
    d->acceptor->close(ec);
}

void TestAuctionServer::setHandOffOverride(const QString &frame, bool closeWithoutFrame)
{
    std::lock_guard lock(mutex);
    hasHandOffOverride = true;
    handOffOverride = frame;
    handOffCloseOnly = closeWithoutFrame;
}

void TestAuctionServer::setPauseReading(bool on)
{
    {
        std::lock_guard lock(mutex);
        pauseReading = on;
    }
    changed.notify_all();
}

void TestAuctionServer::setLoginReply(const QString &reply)
{
    std::lock_guard lock(mutex);
    loginReply = reply;
}

void TestAuctionServer::setAccount(const QString &name, const QString &password)
{
    std::lock_guard lock(mutex);
    hasAccount = true;
    accountName = name;
    accountPassword = password;
}

bool TestAuctionServer::loginAccepted(const QString &login) const
{
    // "3" + scrambled name + "|" + scrambled password + "|" + ...
    std::lock_guard lock(mutex);
    if (!hasAccount)
        return true;
    const QStringList f = login.mid(1).split(QLatin1Char('|'));
    return login.startsWith(QLatin1Char('3')) && f.size() >= 2 &&
           Utils::decrypt(f.at(0)).compare(accountName, Qt::CaseInsensitive) == 0 &&
           Utils::decrypt(f.at(1)) == accountPassword;
}

void TestAuctionServer::setAuctionState(const QByteArray &plainItems)
{
    std::lock_guard lock(mutex);
    plainState = plainItems;
}

void TestAuctionServer::setAfterStateScript(const QStringList &frames)
{
    std::lock_guard lock(mutex);
    afterState = frames;
}

QByteArray TestAuctionServer::frames(const QStringList &texts)
{
    QByteArray out;
    for (const QString &t : texts)
        UTFFrame::appendFrame(out, t);
    return out;
}

QByteArray TestAuctionServer::zipBytes(const QByteArray &plain)
{
    QByteArray out;
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_per_block(a, 0); // no padding after the archive
    auto writer = [](archive *, void *u, const void *buf, size_t n) -> la_ssize_t {
        static_cast<QByteArray *>(u)->append(static_cast<const char *>(buf), qsizetype(n));
        return la_ssize_t(n);
    };
    archive_write_open2(a, &out, nullptr, writer, nullptr, nullptr);
    archive_entry *e = archive_entry_new();
    archive_entry_set_pathname(e, "AuctionState.txt");
    archive_entry_set_size(e, plain.size());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_write_header(a, e);
    archive_write_data(a, plain.constData(), size_t(plain.size()));
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

namespace {

bool readFrame(tcp::socket &s, QString &text)
{
    unsigned char len[2];
    asio::error_code ec;
    asio::read(s, asio::buffer(len, 2), ec);
    if (ec)
        return false;
    const qsizetype n = (qsizetype(len[0]) << 8) | len[1];
    QByteArray payload(n, Qt::Uninitialized);
    if (n > 0)
        asio::read(s, asio::buffer(payload.data(), size_t(n)), ec);
    if (ec)
        return false;
    QString error;
    if (!UTFFrame::decode(payload.constData(), payload.size(), text, &error))
        text = QStringLiteral("<malformed frame: ") + error + QLatin1Char('>');
    return true;
}

bool writeAll(tcp::socket &s, const QByteArray &bytes)
{
    asio::error_code ec;
    asio::write(s, asio::buffer(bytes.constData(), size_t(bytes.size())), ec);
    return !ec;
}

} // namespace

void TestAuctionServer::run()
{
    while (!stopping.load()) {
        auto first = std::make_shared<tcp::socket>(d->ctx);
        asio::error_code ec;
        d->acceptor->accept(*first, ec);
        if (stopping.load())
            break;
        if (ec)
            continue;
        connections.fetch_add(1);
        std::shared_ptr<tcp::socket> sessionSocket = first;
        if (useRandomPort.load()) {
            {
                std::lock_guard lock(d->socketMutex);
                d->session = first; // so that stop() can wake the wait below
            }
            auto second = std::make_shared<tcp::acceptor>(
                d->ctx, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
            QString frame = QStringLiteral("USEPORT=") + Utils::decimal(second->local_endpoint().port());
            bool overridden = false, closeOnly = false;
            {
                std::lock_guard lock(mutex);
                if (hasHandOffOverride) {
                    overridden = true;
                    frame = handOffOverride;
                    closeOnly = handOffCloseOnly;
                }
            }
            if (!closeOnly)
                writeAll(*first, frames({frame}));
            first->shutdown(tcp::socket::shutdown_send, ec);
            // Wait for the console to close its end, so that it reads the frame before the reset.
            char sink[64];
            while (!ec)
                first->read_some(asio::buffer(sink), ec);
            {
                std::lock_guard lock(d->socketMutex);
                d->session.reset();
            }
            first->close(ec);
            if (overridden)
                continue;
            {
                std::lock_guard lock(d->socketMutex);
                d->handOff = second;
            }
            if (stopping.load())
                break;
            sessionSocket = std::make_shared<tcp::socket>(d->ctx);
            second->accept(*sessionSocket, ec);
            {
                std::lock_guard lock(d->socketMutex);
                d->handOff.reset();
            }
            if (stopping.load() || ec)
                continue;
        }
        {
            // Like a live-auction server, each message goes out as it is written: with Nagle's rule a
            // steady trickle of small frames waits for the console's delayed acknowledgements (~40 ms).
            asio::error_code nd;
            sessionSocket->set_option(tcp::no_delay(true), nd);
        }
        {
            std::lock_guard lock(d->socketMutex);
            d->session = sessionSocket;
        }
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        serveSession();
        {
            std::lock_guard lock(d->socketMutex);
            shutdownFd(d->session->native_handle());
            d->session->close(ec);
            d->session.reset();
        }
        {
            std::lock_guard lock(mutex);
            open = false;
        }
        changed.notify_all();
    }
}

void TestAuctionServer::serveSession()
{
    std::shared_ptr<tcp::socket> s;
    {
        std::lock_guard lock(d->socketMutex);
        s = d->session;
    }
    QString login;
    if (!readFrame(*s, login))
        return;
    QString reply;
    {
        std::lock_guard lock(mutex);
        record.append(login);
        reply = loginReply;
    }
    changed.notify_all();
    if (!loginAccepted(login))
        reply = QStringLiteral("j");
    writeBytes(frames({reply}));
    if (!reply.startsWith(QLatin1Char('h'))) {
        // The console disconnects after a refusal; read until it does.
        QString ignored;
        while (!stopping.load() && readFrame(*s, ignored)) {
        }
        return;
    }
    QString frame;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return !pauseReading || stopping.load(); });
        }
        if (stopping.load() || !readFrame(*s, frame))
            break;
        handleFrame(frame);
    }
}

void TestAuctionServer::handleFrame(const QString &frame)
{
    {
        std::lock_guard lock(mutex);
        record.append(frame);
    }
    changed.notify_all();
    if (frame.isEmpty())
        return;
    if (frame.at(0).unicode() == 0x9E) {
        std::shared_ptr<RelayServerScript> relay;
        {
            std::lock_guard lock(mutex);
            relay = relayScript;
        }
        if (relay)
            if (const QStringList answers = relay->answer(frame); !answers.isEmpty())
                writeBytes(frames(answers));
        return;
    }
    std::shared_ptr<RingScript> script;
    std::shared_ptr<SettingsScript> settings;
    std::shared_ptr<GroupsScript> groups;
    std::shared_ptr<ChoiceScript> choice;
    {
        std::lock_guard lock(mutex);
        script = ringScript;
        settings = settingsScript;
        groups = groupsScript;
        choice = choiceScript;
    }
    switch (frame.at(0).unicode()) {
    case 's':
        stateRequestsSeen.fetch_add(1);
        if (ignoreStateRequests.load() > 0) {
            ignoreStateRequests.fetch_sub(1);
            return;
        }
        sendScriptedState(frame == QLatin1String("sZIP"));
        return;
    case '-':
        if (echoReplies.load() && !frame.contains(QLatin1String("[NO_REPLY]")))
            writeBytes(frames({frame}));
        return;
    case 'm':
        dropConnection();
        return;
    default:
        break;
    }
    std::shared_ptr<AllUsersScript> allUsers;
    std::shared_ptr<UsersScript> users;
    std::shared_ptr<LotsScript> lots;
    {
        std::lock_guard lock(mutex);
        allUsers = allUsersScript;
        users = usersScript;
        lots = lotsScript;
    }
    // Each request has one owner: the settings panel's script (which says whether it took it), the
    // registered users', the participants', the Lots tab's or the groups' script, else the ring's.
    const char16_t code = frame.at(0).unicode();
    const auto sendNow = [this](const QStringList &answers) { return writeBytes(frames(answers)); };
    if (settings && settings->answerAndSend(frame, sendNow))
        return;
    QStringList answered; // a pass, an undone bid or a lot action ends a declared winner
    const auto send = [this, &answered](const QStringList &answers) {
        answered += answers;
        if (!answers.isEmpty())
            writeBytes(frames(answers));
    };
    if (choice && ChoiceScript::handles(code)) // before the Lots tab's: it keeps the quantity-choice setting
        choice->answerAndSend(frame, sendNow);
    else if (allUsers && AllUsersScript::handles(code))
        send(allUsers->answer(frame));
    else if (users && UsersScript::handles(code))
        send(users->answer(frame));
    else if (lots && LotsScript::handles(code))
        send(lots->answer(frame));
    else if (groups && GroupsScript::handles(code))
        send(groups->answer(frame));
    else if (script)
        script->answerAndSend(frame, [this, &answered](const QStringList &answers) {
            answered += answers;
            return writeBytes(frames(answers));
        });
    if (choice && !answered.isEmpty())
        choice->noteAnswers(answered);
}

void TestAuctionServer::sendScriptedState(bool zipped)
{
    std::shared_ptr<RingScript> script;
    std::shared_ptr<SettingsScript> settings;
    std::shared_ptr<GroupsScript> groups;
    std::shared_ptr<ChoiceScript> choice;
    {
        std::lock_guard lock(mutex);
        script = ringScript;
        settings = settingsScript;
        groups = groupsScript;
        choice = choiceScript;
    }
    if (script)
        if (std::optional<AuctionStateBuilder> state = script->stateBuilder()) {
            if (settings)
                settings->applyTo(*state);
            if (groups)
                groups->applyTo(*state);
            if (choice)
                choice->applyTo(*state);
            setAuctionState(state->plain());
        }
    sendState(zipped);
}

void TestAuctionServer::setChoiceScript(std::shared_ptr<ChoiceScript> script)
{
    std::shared_ptr<ChoiceScript> old;
    {
        std::lock_guard lock(mutex);
        old = std::exchange(choiceScript, script);
    }
    if (old && old != script) {
        old->setSender({});
        old->setStateResender({});
    }
    if (script) {
        script->setSender([this](const QStringList &answers) { return writeBytes(frames(answers)); });
        script->setStateResender([this] {
            sendScriptedState(false);
            return true;
        });
    }
}

void TestAuctionServer::setSettingsScript(std::shared_ptr<SettingsScript> script)
{
    std::lock_guard lock(mutex);
    settingsScript = std::move(script);
}

void TestAuctionServer::setGroupsScript(std::shared_ptr<GroupsScript> script)
{
    std::lock_guard lock(mutex);
    groupsScript = std::move(script);
}

void TestAuctionServer::setUsersScript(std::shared_ptr<UsersScript> script)
{
    std::lock_guard lock(mutex);
    usersScript = std::move(script);
}

void TestAuctionServer::setAllUsersScript(std::shared_ptr<AllUsersScript> script)
{
    std::lock_guard lock(mutex);
    allUsersScript = std::move(script);
}

void TestAuctionServer::setLotsScript(std::shared_ptr<LotsScript> script)
{
    std::lock_guard lock(mutex);
    lotsScript = std::move(script);
}

void TestAuctionServer::setRingScript(std::shared_ptr<RingScript> script)
{
    std::lock_guard lock(mutex);
    ringScript = std::move(script);
}

void TestAuctionServer::setRelayScript(std::shared_ptr<RelayServerScript> script)
{
    std::lock_guard lock(mutex);
    relayScript = std::move(script);
}

void TestAuctionServer::sendState(bool zipped)
{
    QByteArray plain;
    QStringList script;
    {
        std::lock_guard lock(mutex);
        plain = plainState;
        script = afterState;
    }
    QByteArray bytes;
    if (zipped) {
        const QByteArray zip = zipBytes(plain);
        bytes = frames({QStringLiteral("t") + Utils::decimal(plain.size()) + QLatin1Char('|') +
                        Utils::decimal(zip.size())});
        bytes += zip;
    } else {
        bytes = frames({QStringLiteral("t")}) + plain;
    }
    bytes += frames(script);
    writeBytes(bytes);
    {
        // Under the lock, so that a waiter between its check and its wait does not miss the wake-up.
        std::lock_guard lock(mutex);
        statesSent.fetch_add(1);
    }
    changed.notify_all();
}

bool TestAuctionServer::writeBytes(const QByteArray &bytes)
{
    std::shared_ptr<tcp::socket> s;
    {
        std::lock_guard lock(d->socketMutex);
        s = d->session;
    }
    if (!s)
        return false;
    std::lock_guard lock(d->writeMutex);
    return writeAll(*s, bytes);
}

bool TestAuctionServer::sendFrame(const QString &text)
{
    QByteArray b;
    if (!UTFFrame::appendFrame(b, text))
        return false;
    return writeBytes(b);
}

bool TestAuctionServer::sendFrames(const QStringList &texts)
{
    return writeBytes(frames(texts));
}

bool TestAuctionServer::sendRaw(const QByteArray &bytes)
{
    return writeBytes(bytes);
}

bool TestAuctionServer::sendArrayBlock(const QString &arrayId, const QStringList &values)
{
    QStringList texts;
    texts.append(QChar(0xA8) + Utils::decimal(values.size()) + QLatin1Char('|') + arrayId + QLatin1Char('|'));
    for (const QString &v : values)
        texts.append(QChar(0xA9) + arrayId + QLatin1Char('|') + v);
    return sendFrames(texts);
}

bool TestAuctionServer::sendStop(const QString &text)
{
    const bool ok = sendFrame(QStringLiteral("n") + text);
    dropConnection();
    return ok;
}

bool TestAuctionServer::sendReset(const QString &text)
{
    return sendFrame(QStringLiteral("c") + text);
}

bool TestAuctionServer::sendNoOp(const QString &text)
{
    return sendFrame(QStringLiteral("0") + text);
}

void TestAuctionServer::dropConnection()
{
    std::lock_guard lock(d->socketMutex);
    if (d->session)
        shutdownFd(d->session->native_handle());
}

QStringList TestAuctionServer::received() const
{
    std::lock_guard lock(mutex);
    return record;
}

QString TestAuctionServer::loginFrame() const
{
    std::lock_guard lock(mutex);
    for (const QString &f : record)
        if (f.startsWith(QLatin1Char('3')))
            return f;
    return {};
}

bool TestAuctionServer::sessionOpen() const
{
    std::lock_guard lock(mutex);
    return open;
}

QString TestAuctionServer::waitForFrame(const std::function<bool(const QString &)> &pred,
                                        std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    QString found;
    changed.wait_for(lock, timeout, [&] {
        for (const QString &f : record)
            if (pred(f)) {
                found = f;
                return true;
            }
        return false;
    });
    return found;
}

bool TestAuctionServer::waitForFrameStartingWith(const QString &prefix,
                                                 std::chrono::milliseconds timeout) const
{
    return !waitForFrame([&](const QString &f) { return f.startsWith(prefix); }, timeout).isNull();
}

bool TestAuctionServer::waitForStateSent(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return statesSent.load() >= count; });
}

bool TestAuctionServer::waitForSessionClosed(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return !open; });
}
