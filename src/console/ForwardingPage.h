#pragma once

#include <QString>

// Hands the browser an address that carries a secret (the auctioneer's password) without putting the
// address on a command line or in the log: a small local page, readable by its owner only, sends the
// browser on to the address, and is removed a while later.
class ForwardingPage
{
public:
    static constexpr int REMOVE_AFTER_MS = 60000;

    // Writes a page that forwards to address into directory: the page's path, or "" with *error set.
    static QString write(const QString &address, const QString &directory, QString *error);
    // The text of that page.
    static QString html(const QString &address);
    // Removes the page after ms, from the application's event loop (at the program's end at the latest).
    static void removeLater(const QString &path, int ms = REMOVE_AFTER_MS);
};
