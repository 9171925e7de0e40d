#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class AuctioneerApplet;
class QLabel;
class QListWidget;
class QPushButton;

// The auction chooser: shown inside the main window until the auctioneer picks an auction (or, when the
// auction list could not be had, one of the configured server base URLs) and presses Go.
class PanelAuctionList : public QWidget
{
    Q_OBJECT
public:
    explicit PanelAuctionList(AuctioneerApplet *controller);

    void fillAuctionList();                        // from the controller's auction list
    void fillAuctionList(const QStringList &urls); // from the configured server base URLs
    void setProgress(const QString &text);
    bool action(); // Go; true when an auction was chosen

    QLabel *lblProgress = nullptr;
    QLabel *lblTitle = nullptr;
    QListWidget *liAuctions = nullptr;
    QPushButton *btGo = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showList(const QStringList &lines);

    AuctioneerApplet *controller;
    QStringList urls; // the configured URLs when they are offered instead of the list
    bool offeringUrls = false;
    QPixmap logo;
};
