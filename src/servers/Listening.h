#pragma once

#include <asio/ip/tcp.hpp>

// Opens the acceptor on ep (reusing the address, so that a restart finds its port free) and listens; on
// failure the acceptor is closed again and ec tells why.
inline void listenOn(asio::ip::tcp::acceptor &acceptor, const asio::ip::tcp::endpoint &ep, int backlog,
                     asio::error_code &ec)
{
    acceptor.open(ep.protocol(), ec);
    if (!ec)
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(ep, ec);
    if (!ec)
        acceptor.listen(backlog, ec);
    if (ec) {
        asio::error_code ignored;
        acceptor.close(ignored);
    }
}
