#pragma once

#include "SettingsPage.h"

#include <QStringList>
#include <atomic>
#include <memory>

class QComboBox;
class VisibleRect;

// The Auction Control page: the live audio and video links offered to bidders and their options, the
// increment-table editor, ending and resetting the auction, taking control over a timed auction, the local
// preferences (sounds, lot pictures), the auction viewer's options, the run log and the memory report.
// Requests go to the server; the controls that show the server's values change only when its answer comes.
class PS1 : public SettingsPage
{
    Q_OBJECT
public:
    PS1(QWidget *parent, SettingsHost &host, int x, int y, int width, int height);
    ~PS1() override;

    bool action(QObject *target) override;
    QString memInfo() const;
    // Setters of the dispatcher: each shows the model's value.
    void setAutoPlayAudioVideo();
    void setButtonsState();
    void setEnableAudioVideoForApprovedBidderOnly();
    void setLiveAudioLinkNo();
    void setLiveVideoLinkNo();
    void setToggleRemAuthButtonState();

    // The controller's end of the auction and the session's reset of the auction data.
    void endAuctionRequested();
    void resetDataReceived();
    // The server's answer to the timed-auction request.
    void setTimedAuctionBox(bool on);

    // The local preferences, readable from any thread.
    bool soundOnBidderLogin() const { return soundBidderLogin.load(); }
    bool soundOnNewBid() const { return soundNewBid.load(); }
    bool doNotLoadSmallImages() const { return noLoadImages.load(); }
    qint64 slideShowIntervalMs() const { return currentSlideShowIntervalValueMS.load(); }

    static QStringList audioItems();
    // "Video OFF", the small then the large sizes: ten of each, thirty with the second screen set-up.
    static QStringList videoItems(bool wideScreenSetUp);

    static inline const QString messEndAuction = QStringLiteral("This will logout all users");
    static inline const QString messReset1 =
        QStringLiteral("For DEMO only: this will reload the original lots with no sales and no bids.");
    static inline const QString messReset2 = QStringLiteral("The processing should take less than a minute.");
    static inline const QString messReset3 =
        QStringLiteral("NOTE: you must first end the auction before resetting.");

    QComboBox *cbAudioNB;
    QLabel *lblCurrentAudioLinkNo;
    QComboBox *cbVideoNB;
    QLabel *lblCurrentVideoLinkNo;
    QCheckBox *cbxAutoPlayAudioVideo;
    QCheckBox *cbxEnableAudioVideoForApprovedBidderOnly;
    QPushButton *btEditIncMap;
    QPushButton *btEndAuction;
    QLabel *lblEndAuction;
    // The reset block exists only in a demonstration auction.
    QPushButton *btReset = nullptr;
    QLabel *lblReset1 = nullptr;
    QLabel *lblReset2 = nullptr;
    QLabel *lblReset3 = nullptr;
    QCheckBox *cbxTimedAuction;
    QCheckBox *cbxSoundBidderLogin;
    QCheckBox *cbxSoundNewBid;
    QCheckBox *cbxNoLoadImages;
    // The desktop build's viewer group, preload, log and memory buttons; absent otherwise.
    QCheckBox *cbxAuctionViewer = nullptr;
    QCheckBox *cbxShowNumbers = nullptr;
    QCheckBox *cbxFullScreenImage = nullptr;
    QCheckBox *cbxShowBidderInfo = nullptr;
    QCheckBox *cbxSlideShow = nullptr;
    QLineEdit *tfSlideShowInterval = nullptr;
    QLabel *lblSlideShowIntervalValue = nullptr;
    std::unique_ptr<VisibleRect> AuctionViewerRect;
    QPushButton *btPreloadSmallImg = nullptr;
    QPushButton *btLogFile = nullptr;
    QPushButton *btMemInfo = nullptr;
    // Placed only with remote bidder authentication.
    QPushButton *btToggleRemAuth = nullptr;
    int settingsY;

private:
    void setLinkNo(bool video);
    void sendFlag(char16_t code, bool on);
    void toggleRemAuth();
    void resetAuction();
    void setSlideShowInterval();

    std::atomic<bool> soundBidderLogin{true};
    std::atomic<bool> soundNewBid{true};
    std::atomic<bool> noLoadImages{false};
    std::atomic<qint64> currentSlideShowIntervalValueMS{3000};
};
