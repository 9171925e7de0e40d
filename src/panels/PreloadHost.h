#pragma once

#include <QString>

class Data;

// What the small-image preload needs from the main window: the model (for the lots' pictures), the display
// operation, the folder the pictures go to and where the archive is asked for. GUI thread only.
class PreloadHost
{
public:
    virtual ~PreloadHost() = default;

    virtual Data &data() = 0;
    // The display operation: "L" + text is an information popup.
    virtual void popDialog(const QString &text) = 0;
    // The local small-picture folder (relative to the working folder).
    virtual QString localBaseDir1() const = 0;
    // The auction server's address from the page (SERVERIP), the session's base port and the logged-in
    // auctioneer's name.
    virtual QString serverIP() const = 0;
    virtual int serverBasePort() const = 0;
    virtual QString auctioneerName() const = 0;
};
