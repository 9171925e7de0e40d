#pragma once

#include <QString>
#include <QWidget>

class PS1;
class PS2;
class PS3;
class QPushButton;
class SettingsHost;
class Tabs;

// The main window's settings panel: five general buttons (logout, help, catalogue, bids report, the
// generation of the HTML files) above a tab bar with the Auction Control, Settings and Chat/Peek
// Auctioneers pages.
class PanelSettings : public QWidget
{
    Q_OBJECT
public:
    PanelSettings(QWidget *parent, SettingsHost &host, int x, int y, int width, int height);

    bool action(QObject *target);
    void auctioneerReport();
    // Catalog and Bids report need at least one lot.
    void setButtonsState();
    // The settings pages' part of the full redisplay after an Auction State.
    void redisplay();
    // The Auction Control page in front, as when the window leaves the viewer.
    void showFirstPage();
    // The panel is never shown over the auction viewer.
    void setVisible(bool visible) override;

    // A query text as the server's pages read it: form-encoded, blanks as "%20".
    static QString queryText(const QString &q);

    static constexpr int subPanelsX = 10;
    static constexpr int subPanelsY = 60;
    static constexpr int nbSubPanels = 3;

    QPushButton *btLogout;
    QPushButton *btHelp;
    QPushButton *btCatalog;
    QPushButton *btAuctioneerReport;
    QPushButton *btGenAllHtml;
    PS1 *ps1;
    PS2 *ps2;
    PS3 *ps3;
    Tabs *tabStrip;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsHost &host;
};
