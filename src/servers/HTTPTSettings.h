#pragma once

#include <QtGlobal>

// Sizes and times of the relay's HTTP tunnel. Every wait and bound is here so that tests can shorten them.
struct HTTPTSettings
{
    int port = -1; // -1: the relay's port + 2 (chosen by the system when the relay's is)
    int backlog = 500;
    int maxContentLength = 16384; // a reply carries at most this - 1 bytes of session output
    int workers = 16;             // HTTP requests handled at once
    int maxWaitingRequests = 256; // accepted requests waiting for a worker; more are closed at once
    int headerTimeoutMs = 10000;  // the request line and headers must have arrived within this time
    int writeTimeoutMs = 10000;   // the client must take its reply within this time
    // A WRITEGET line carries a whole frame in the %XX codec: three characters a byte.
    qsizetype maxRequestLineBytes = 256 * 1024;
    qsizetype maxHeaderLineBytes = 8192;
    int maxHeaderLines = 100;
    int maxConnections = 1000;                  // virtual connections at once
    int idleTimeoutMs = 60000;                  // a virtual connection without requests for longer is swept
    int sweepIntervalMs = 60000;                // how often the sweep runs while no connection is waiting
    int noDataTimeoutMs = 90000;                // a session that receives nothing for this long ends
    qsizetype maxQueuedInputBytes = 256 * 1024; // client data waiting for its session
    qsizetype maxQueuedOutputBytes =
        1024 * 1024; // session output waiting for the client, Auction State excepted
};
