#pragma once

#include "AuctionStateBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class RingScript;

// The server's side of the settings panel for the test auction server: keeps the auction's settings, its
// audio and video links and their options, the auctioneers and the chat as the server would, and answers
// each request of the settings panel with what the server sends every console: the settings and links
// echoed, chat lines forwarded, peeks answered by every auctioneer present, a new increment table and the
// demonstration reset applied to the sale (through the ring script). Thread-safe.
class SettingsScript
{
public:
    using Sender = std::function<bool(const QStringList &)>;

    // ring: the sale's script, for the increment table and the reset; may be null.
    explicit SettingsScript(QString auctioneerName = QStringLiteral("auc1"),
                            std::shared_ptr<RingScript> ring = nullptr);

    // Takes the settings, links and auctioneers of a state.
    void loadState(const AuctionStateBuilder &state);
    // Writes the settings, links and auctioneers as they stand now into a state.
    void applyTo(AuctionStateBuilder &state) const;
    // Another auctioneer, logged in on a console of its own, who answers every peek.
    void addAuctioneer(const QString &login, const QString &displayName);

    // The messages the server sends for one request; nullopt when the request is none of the settings
    // panel's (an empty list: the server has nothing to say).
    std::optional<QStringList> answer(const QString &request);
    // Sends the answer; false when the request is none of the settings panel's.
    bool answerAndSend(const QString &request, const Sender &send);

    // The logged-in auctioneers message ("login,name|..."), as sent after the login.
    QString loggedInAuctioneerList() const;
    // The 13 fields of the settings as the server holds them.
    QStringList settings() const;
    // Every chat text forwarded, in order.
    QStringList chat() const;

    static inline const QString bidsReportPage = QStringLiteral("auctioneer/bidsreport.htm");

private:
    struct Auctioneer
    {
        QString login;
        QString displayName;
    };
    std::optional<QStringList> answerLocked(const QString &request);
    QString displayNameOf(const QString &login) const;
    // "login,name|" for every auctioneer, this console's first.
    QString auctioneerListLocked() const;

    mutable std::mutex mutex;
    QString auctioneer;
    std::shared_ptr<RingScript> ring;
    QStringList fields; // the 13 settings fields
    QString liveAudioLinkNo = QStringLiteral("0");
    QString liveVideoLinkNo = QStringLiteral("0");
    QString autoPlayAudioVideo = QStringLiteral("false");
    QString enableAudioVideoForApprovedBidderOnly = QStringLiteral("false");
    QString remAuthEnabledIgnore = QStringLiteral("no");
    QList<Auctioneer> auctioneers; // this console's auctioneer first
    QStringList chatLog;
};
