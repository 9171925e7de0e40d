#pragma once

#include "AuctionListData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class AucUtils;
class QCloseEvent;

// The main window. This is its start-up side: the window itself, the values the start-up environment
// fills in from the configuration file and the auction choice, and the reading of the page parameters.
class AuctioneerApplet : public QWidget
{
    Q_OBJECT
public:
    static inline const QString version = QStringLiteral("2.05");
    static inline const QString subVersion = QStringLiteral("a");

    explicit AuctioneerApplet(QWidget *parent = nullptr);

    // Called once the page parameters have been read, before the rostrum and relay servers start.
    // Answers "" or the error to show (the start-up then ends with status 1).
    virtual QString init();
    // Called last in the start-up, once the status panel is gone.
    virtual void start();
    // Ends the controller's work when the window is closed outside the viewer mode.
    virtual void stop();

    // Page parameters (through the start-up environment's lookup).
    std::optional<QString> getParameter(const QString &name) const;
    bool getParamBoolean(const QString &name, bool defaultValue, const QString &yesText,
                         const QString &noText);
    void tellParam(const QString &name, const QString &value);
    void tellParamMissing(const QString &name, const QString &value);

    QString auctioneerVer;
    QString auctioneerSubVer;
    bool isApplication = false;
    AucUtils *aucUtils = nullptr;
    QWidget *anchorpointFrame = nullptr;

    QString auctionListURL;
    QList<AuctionListData> auctionListData;
    QString serverBaseURL;
    QString localBaseDir1;
    QString localBaseDir2;
    bool isDemo = false;
    bool zipAuctionState = true;
    int robotBidder = 0;
    int imgMgrDebugFlags = 0;
    QStringList vtParams;

protected:
    void closeEvent(QCloseEvent *event) override;
};
