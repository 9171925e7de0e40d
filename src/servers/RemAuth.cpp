#include "RemAuth.h"

#include "Base64.h"
#include "BidderData.h"
#include "CurlOptions.h"
#include "Utils.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

struct Answer
{
    QByteArray body;
    bool tooLarge = false;
    const std::atomic<bool> *cancel = nullptr;
};

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *a = static_cast<Answer *>(user);
    const size_t n = size * count;
    if (a->body.size() + qsizetype(n) > RemAuth::MAX_ANSWER_BYTES) {
        a->tooLarge = true;
        return 0;
    }
    a->body.append(data, qsizetype(n));
    return n;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *a = static_cast<const Answer *>(user);
    return a->cancel && a->cancel->load() ? 1 : 0;
}

// Every character as one byte, its low 8 bits, as the site reads the request.
QByteArray lowBytes(const QString &s)
{
    QByteArray out;
    out.reserve(s.size());
    for (const QChar c : s)
        out.append(char(c.unicode() & 0xFF));
    return out;
}

bool validHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QChar c : host)
        if (!(Utils::isLetter(c) || Utils::isDigit(c) || c == u'.' || c == u'-'))
            return false;
    return true;
}

bool validPath(const QString &path)
{
    for (const QChar c : path)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == u'#')
            return false;
    return true;
}

QString number(qint64 v)
{
    return QString::fromLatin1(std::to_string(v));
}

} // namespace

void RemAuth::installRemAuthVarsForBridgeAuc(bool enabled, bool switchedOff, const QString &host, int port,
                                             const QString &path, const QString &statusPath,
                                             const QString &creditLimitPath, const QString &finalDataPath,
                                             const QString &localFinalDataURL,
                                             const QString &localFinalDataDirectory,
                                             const QString &siteLoginName, const QString &sitePassword,
                                             bool debug)
{
    std::lock_guard lock(mutex);
    s.remAuthEnabled = enabled;
    s.remAuthEnabledIgnore = switchedOff;
    s.remAuthServerHost = host;
    s.remAuthServerPort = port;
    s.remAuthPath = path;
    s.remAuthUpdStatusPath = statusPath;
    s.remAuthUpdCreditLimitPath = creditLimitPath;
    s.remAuthFetchFinalDataPath = finalDataPath;
    s.remAuthLocalFinalDataURL = localFinalDataURL;
    s.remAuthLocalFinalDataDirectory = localFinalDataDirectory;
    s.remAuthSiteLoginName = siteLoginName;
    s.remAuthSitePassword = sitePassword;
    s.debug = debug;
}

void RemAuth::setOtherParams(const QString &eventNo, bool useCreditLimit, const QString &serverHost)
{
    std::lock_guard lock(mutex);
    s.eventNo = eventNo;
    s.useCreditLimit = useCreditLimit;
    s.serverHostStr = serverHost;
}

void RemAuth::setRemAuthEnabledIgnore(bool on)
{
    std::lock_guard lock(mutex);
    s.remAuthEnabledIgnore = on;
}

RemAuth::Settings RemAuth::settings() const
{
    std::lock_guard lock(mutex);
    return s;
}

bool RemAuth::isActive() const
{
    std::lock_guard lock(mutex);
    return s.remAuthEnabled && !s.remAuthEnabledIgnore;
}

QString RemAuth::formEncode(const QString &value)
{
    QByteArray encoded = value.toUtf8().toPercentEncoding("*", "~");
    encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}

QStringList RemAuth::splitAnswerLines(const QByteArray &body)
{
    QStringList lines;
    qsizetype start = 0;
    auto add = [&](qsizetype end) {
        QByteArray line = body.mid(start, end - start);
        line.replace('\r', QByteArray());
        lines.append(QString::fromUtf8(line));
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) == '\n') {
            add(i);
            start = i + 1;
        }
    }
    if (start < body.size())
        add(body.size());
    return lines;
}

void RemAuth::readRegcheckAnswer(const QStringList &bodyLines, BidderData &r)
{
    auto line = [&](int i) {
        return i < bodyLines.size() && i < MAX_ANSWER_LINES ? Utils::trim(bodyLines.at(i))
                                                            : QStringLiteral("");
    };
    r.status = line(0).isEmpty() ? QStringLiteral("N") : line(0);
    r.biddername = line(1);
    r.password = line(2);
    r.email = line(3);
    r.phoneNumber = line(4);
    r.firstName = line(5);
    r.lastName = line(6);
    r.companyName = line(7);
    r.address = line(8);
    r.city = line(9);
    r.stateCode = line(10);
    r.state = line(11);
    r.countryCode = line(12);
    r.country = line(13);
    r.zip = line(14);
    r.cardType = line(15);
    r.nameOnCard = line(16);
    r.cardNumber = line(17);
    r.cardExpMonth = line(18);
    r.cardExpYear = line(19);
    r.comment = line(20);
    r.question = line(21);
    r.answer = line(22);
    r.creditLimit = line(23);
    r.creditRequested = line(24);
    r.paddleNumber = line(25);
    r.totalPurchases = QStringLiteral("0.0");
}

QString RemAuth::accessRemoteServer(const QString &todo, BidderData &record, int timeoutMs,
                                    const std::atomic<bool> *cancel) const
{
    if (todo != QLatin1String("regcheck"))
        return QStringLiteral("Method accessRemoteServer: parameter todo is invalid .");
    if (record.biddername.isEmpty())
        return QStringLiteral("Method accessRemoteServer: biddername is empty.");
    if (record.password.isEmpty())
        return QStringLiteral("Method accessRemoteServer: password is empty.");
    const Settings set = settings();
    auto debugLog = [&](const QString &line) {
        if (set.debug)
            Utils::printLine(line);
    };
    QString path = set.remAuthPath;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // The host, port and path come from the server's settings; an address they could bend is refused.
    if (!validHost(set.remAuthServerHost) || set.remAuthServerPort < 1 || set.remAuthServerPort > 65535 ||
        !validPath(path))
        return QStringLiteral(
            "Socket creation failed, exception: invalid remote authentication server address");

    const QString hostPort = set.remAuthServerHost + QLatin1Char(':') + number(set.remAuthServerPort);
    const QString time = number(Utils::nowMillis());
    const QString query = QStringLiteral("event=") + set.eventNo + QStringLiteral("&username=") +
                          formEncode(record.biddername) + QStringLiteral("&password=") +
                          formEncode(record.password) + QStringLiteral("&IP=") + formEncode(record.IP) +
                          QStringLiteral("&time=") + time;
    const QByteArray url =
        QByteArrayLiteral("http://") + lowBytes(hostPort) + lowBytes(path) + lowBytes(query);
    const bool withAuthorization = !set.remAuthSiteLoginName.isEmpty() && !set.remAuthSitePassword.isEmpty();

    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    debugLog(QStringLiteral("Socket connecting"));
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return QStringLiteral("Socket creation failed, exception: cannot initialise the HTTP client");
    debugLog(QStringLiteral("Creating I/O streams"));
    CURL *c = curl.get();
    CurlOptions::setCommon(c, url.constData());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L); // the bidder's password goes nowhere else
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 0L);    // the status is judged below
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qBound(1, timeoutMs, 10000)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(qMax(1, timeoutMs)));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MAX_ANSWER_BYTES));
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, (QByteArrayLiteral("Host: ") + lowBytes(hostPort)).constData());
    if (withAuthorization) {
        const QString credentials =
            Base64::encode(lowBytes(set.remAuthSiteLoginName + QLatin1Char(':') + set.remAuthSitePassword));
        headers = curl_slist_append(
            headers, (QByteArrayLiteral("Authorization: Basic ") + credentials.toLatin1()).constData());
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    Answer answer;
    answer.cancel = cancel;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &answer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    if (set.debug) {
        debugLog(QStringLiteral("Sending header data:"));
        debugLog(QStringLiteral("GET ") + path + QStringLiteral("event=") + set.eventNo +
                 QStringLiteral("&username=") + formEncode(record.biddername) +
                 QStringLiteral("&password=****&IP=") + formEncode(record.IP) + QStringLiteral("&time=") +
                 time + QStringLiteral(" HTTP/1.0"));
        debugLog(QStringLiteral("Host: ") + hostPort);
        if (withAuthorization)
            debugLog(QStringLiteral("Authorization: Basic ****"));
    }
    const CURLcode rc = curl_easy_perform(c);
    debugLog(QStringLiteral("Reading data from server"));
    const QString reason = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
    if (rc != CURLE_OK) {
        if (answer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            return QStringLiteral("Error reading data from server: the answer is larger than ") +
                   number(MAX_ANSWER_BYTES) + QStringLiteral(" bytes");
        if (rc == CURLE_COULDNT_RESOLVE_HOST)
            return QStringLiteral("Socket creation failed, trying to connect to unknown host: ") + reason;
        if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_URL_MALFORMAT)
            return QStringLiteral("Socket creation failed, exception: ") + reason;
        if (rc == CURLE_SEND_ERROR)
            return QStringLiteral("Error writing to server: ") + reason;
        return QStringLiteral("Error reading data from server: ") + reason;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return QStringLiteral("Error reading data from server: HTTP status ") + number(status);
    const QStringList lines = splitAnswerLines(answer.body);
    if (set.debug) {
        // The password, the card number and the security answer are never written out.
        for (int i = 0; i < lines.size() && i < MAX_ANSWER_LINES; ++i)
            debugLog(i == 2 || i == 17 || i == 22 ? QStringLiteral("****") : lines.at(i));
    }
    readRegcheckAnswer(lines, record);
    debugLog(QStringLiteral("Closing Output Stream"));
    debugLog(QStringLiteral("Closing Input Stream"));
    debugLog(QStringLiteral("Closing Socket"));
    return QString();
}
