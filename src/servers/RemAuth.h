#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

class BidderData;

// The client of an auction site's bidder-authentication script: one HTTP/1.0 GET ("regcheck") per relay
// login, whose answer is the bidder's record. The settings come from the Auction State and are replaced
// under this object's lock; a request works on a copy, outside every lock, with connect and total
// time-outs and a size cap. The bidder's password and the site's credentials never reach the log.
class RemAuth
{
public:
    struct Settings
    {
        QString eventNo;
        QString serverHostStr;
        QString remAuthServerHost;
        int remAuthServerPort = 0;
        QString remAuthPath;
        QString remAuthUpdStatusPath;
        QString remAuthUpdCreditLimitPath;
        QString remAuthFetchFinalDataPath;
        QString remAuthLocalFinalDataURL;
        QString remAuthLocalFinalDataDirectory;
        QString remAuthSiteLoginName;
        QString remAuthSitePassword;
        bool useCreditLimit = false;
        bool remAuthEnabled = false;
        bool remAuthEnabledIgnore = false;
        bool debug = false;
    };

    static constexpr int MAX_ANSWER_LINES = 30;
    static constexpr qsizetype MAX_ANSWER_BYTES = 64 * 1024;

    void installRemAuthVarsForBridgeAuc(bool enabled, bool switchedOff, const QString &host, int port,
                                        const QString &path, const QString &statusPath,
                                        const QString &creditLimitPath, const QString &finalDataPath,
                                        const QString &localFinalDataURL,
                                        const QString &localFinalDataDirectory, const QString &siteLoginName,
                                        const QString &sitePassword, bool debug);
    void setOtherParams(const QString &eventNo, bool useCreditLimit, const QString &serverHost);
    void setRemAuthEnabledIgnore(bool on);
    Settings settings() const;
    // Enabled by the auction and not switched off for now.
    bool isActive() const;

    // Performs the request of kind todo (only "regcheck") and fills record from the answer; "" on success,
    // else the failure text. cancel (when given) ends the transfer early.
    QString accessRemoteServer(const QString &todo, BidderData &record, int timeoutMs,
                               const std::atomic<bool> *cancel = nullptr) const;

    // The HTML form encoding of one query value (UTF-8 bytes; letters, digits, ".-*_" kept, blank as "+").
    static QString formEncode(const QString &value);
    // Fills record from the body lines of a regcheck answer (the first 30 count, each trimmed).
    static void readRegcheckAnswer(const QStringList &bodyLines, BidderData &record);
    // The body lines as read: bytes up to LF, CR dropped.
    static QStringList splitAnswerLines(const QByteArray &body);

private:
    mutable std::mutex mutex;
    Settings s;
};
