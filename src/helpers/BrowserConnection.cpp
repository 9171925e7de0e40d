#include "BrowserConnection.h"

void BrowserConnection::writelnToBrowser(const QString &) {}

void BrowserConnection::flushOutput() {}
