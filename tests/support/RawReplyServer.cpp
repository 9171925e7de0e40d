#include "RawReplyServer.h"

#include <asio.hpp>

using asio::ip::tcp;

struct RawReplyServer::Impl
{
    asio::io_context ctx;
    tcp::acceptor acceptor{ctx};
};

RawReplyServer::RawReplyServer(QByteArray bytes) : d(std::make_unique<Impl>()), reply(std::move(bytes)) {}

RawReplyServer::~RawReplyServer()
{
    stop();
}

bool RawReplyServer::start()
{
    asio::error_code ec;
    const tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), 0);
    d->acceptor.open(ep.protocol(), ec);
    if (!ec)
        d->acceptor.bind(ep, ec);
    if (!ec)
        d->acceptor.listen(8, ec);
    if (ec)
        return false;
    boundPort = d->acceptor.local_endpoint().port();
    thread = std::thread([this] { run(); });
    return true;
}

void RawReplyServer::stop()
{
    if (!thread.joinable())
        return;
    asio::error_code ec;
    // A blocked accept is woken by shutting the listener down.
    ::shutdown(d->acceptor.native_handle(), SHUT_RDWR);
    thread.join();
    d->acceptor.close(ec);
}

void RawReplyServer::run()
{
    for (;;) {
        asio::error_code ec;
        tcp::socket s(d->ctx);
        d->acceptor.accept(s, ec);
        if (ec)
            return;
        asio::streambuf head;
        asio::read_until(s, head, "\r\n\r\n", ec);
        if (ec)
            continue;
        const std::string text(asio::buffers_begin(head.data()), asio::buffers_end(head.data()));
        {
            std::lock_guard lock(mutex);
            heads.append(QString::fromUtf8(text.substr(0, text.find("\r\n\r\n"))));
        }
        asio::write(s, asio::buffer(reply.constData(), size_t(reply.size())), ec);
        s.shutdown(tcp::socket::shutdown_both, ec);
    }
}

QStringList RawReplyServer::requests() const
{
    std::lock_guard lock(mutex);
    return heads;
}
