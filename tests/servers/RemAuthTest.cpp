// The remote authentication client and the relay's login through it.
#include "RelayFixture.h"

#include "../helpers/ConsoleCapture.h"
#include "Base64.h"
#include "BidderData.h"
#include "RemAuth.h"
#include "RemoteAccessThread.h"
#include "RemoteAuthSite.h"

namespace {

const QStringList kFullRecord = {"A",           "alice",
                                 "sitepw",      "alice@example.com",
                                 "555-0100",    "Alice",
                                 "Smith",       "ACME",
                                 "1 Main St",   "Springfield",
                                 "IL",          "Illinois",
                                 "US",          "United States",
                                 "62701",       "VISA",
                                 "Alice Smith", "4111111111111111",
                                 "12",          "2030",
                                 "a comment",   "Pet's name?",
                                 "Rex42",       "5000",
                                 "1000",        "P-17"};

QByteArray body(const QStringList &lines)
{
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

void configure(RemAuth &ra, int port, const QString &login = "site", const QString &password = "s3cret",
               bool debug = false)
{
    ra.installRemAuthVarsForBridgeAuc(true, false, "127.0.0.1", port, "/cgi/regcheck.php?", "", "", "", "",
                                      "", login, password, debug);
    ra.setOtherParams("EV1", false, "10.1.2.3");
}

BidderData bidder(const QString &name, const QString &password)
{
    BidderData b;
    b.biddername = name;
    b.password = password;
    b.status = QStringLiteral("");
    return b;
}

QString headerLine(const QString &request, const QString &prefix)
{
    for (const QString &l : request.split("\r\n"))
        if (l.startsWith(prefix))
            return l;
    return {};
}

} // namespace

TEST(RemAuth, RequestLineHeadersAndTheRecordRead)
{
    RemoteAuthSite site;
    site.answer(200, body(kFullRecord));
    RemAuth ra;
    configure(ra, site.port());
    BidderData b = bidder("al ice+", "p@ss w");
    ASSERT_EQ(ra.accessRemoteServer("regcheck", b, 5000), "");
    ASSERT_EQ(site.requests().size(), 1);
    const QString request = site.requests().first();
    const QString first = request.section("\r\n", 0, 0);
    EXPECT_TRUE(
        first.startsWith("GET /cgi/regcheck.php?event=EV1&username=al+ice%2B&password=p%40ss+w&IP=&time="))
        << first.toStdString();
    EXPECT_TRUE(first.endsWith(" HTTP/1.0"));
    EXPECT_EQ(headerLine(request, "Host:"), "Host: 127.0.0.1:" + QString::number(site.port()));
    EXPECT_EQ(headerLine(request, "Authorization:"), "Authorization: Basic " + Base64::encode("site:s3cret"));
    EXPECT_EQ(b.status, "A");
    EXPECT_EQ(b.biddername, "alice");
    EXPECT_EQ(b.password, "sitepw");
    EXPECT_EQ(b.cardNumber, "4111111111111111");
    EXPECT_EQ(b.answer, "Rex42");
    EXPECT_EQ(b.creditLimit, "5000");
    EXPECT_EQ(b.creditRequested, "1000");
    EXPECT_EQ(b.paddleNumber, "P-17");
    EXPECT_EQ(b.totalPurchases, "0.0");
}

TEST(RemAuth, ShortAnswersAndNoAuthorizationWithoutBothCredentials)
{
    RemoteAuthSite site;
    RemAuth ra;
    configure(ra, site.port(), "site", "");
    site.answer(200, "A\n");
    BidderData onlyStatus = bidder("alice", "pw");
    ASSERT_EQ(ra.accessRemoteServer("regcheck", onlyStatus, 5000), "");
    EXPECT_EQ(onlyStatus.status, "A");
    EXPECT_TRUE(onlyStatus.biddername.isEmpty());
    EXPECT_FALSE(onlyStatus.biddername.isNull()) << "a missing line is an empty field";
    EXPECT_TRUE(onlyStatus.email.isEmpty());
    EXPECT_EQ(onlyStatus.totalPurchases, "0.0");
    EXPECT_EQ(headerLine(site.requests().first(), "Authorization:"), "");

    site.answer(200, "");
    BidderData empty = bidder("alice", "pw");
    ASSERT_EQ(ra.accessRemoteServer("regcheck", empty, 5000), "");
    EXPECT_EQ(empty.status, "N");
}

TEST(RemAuth, FailuresAreTexts)
{
    RemoteAuthSite site;
    RemAuth ra;
    configure(ra, site.port());
    site.answer(500, body(kFullRecord));
    BidderData b = bidder("alice", "pw");
    EXPECT_EQ(ra.accessRemoteServer("regcheck", b, 5000), "Error reading data from server: HTTP status 500");
    EXPECT_EQ(ra.accessRemoteServer("updatestatus", b, 5000),
              "Method accessRemoteServer: parameter todo is invalid .");
    BidderData noPassword = bidder("alice", "");
    EXPECT_EQ(ra.accessRemoteServer("regcheck", noPassword, 5000),
              "Method accessRemoteServer: password is empty.");
    // A host name the settings could bend into another address is refused before anything is sent.
    ra.installRemAuthVarsForBridgeAuc(true, false, "evil.example/x?", site.port(), "/", "", "", "", "", "",
                                      "", "", false);
    EXPECT_TRUE(ra.accessRemoteServer("regcheck", b, 5000).startsWith("Socket creation failed, exception: "));
    EXPECT_EQ(site.requests().size(), 1);
}

TEST(RemAuth, HangingSiteTimesOut)
{
    RemoteAuthSite site;
    site.setHanging(true);
    RemAuth ra;
    configure(ra, site.port());
    BidderData b = bidder("alice", "pw");
    EXPECT_EQ(RemoteAccessThread::go(ra, "regcheck", b, 200).value_or("<none>"),
              "[Timeout while connecting to the remote authentication server.");
    site.setHanging(false);
    site.answer(200, "G\nalice\npw\n");
    EXPECT_FALSE(RemoteAccessThread::go(ra, "regcheck", b, 5000).has_value());
    EXPECT_EQ(b.status, "G");
}

TEST(RemAuth, DebugLogHidesThePasswordsTheCardAndTheAnswer)
{
    QTemporaryDir dir;
    RemoteAuthSite site;
    site.answer(200, body(kFullRecord));
    RemAuth ra;
    configure(ra, site.port(), "site", "s3cret", true);
    BidderData b = bidder("alice", "MyPassw0rd");
    QByteArray out;
    {
        ConsoleCapture capture(dir.filePath("out.txt"));
        ASSERT_EQ(ra.accessRemoteServer("regcheck", b, 5000), "");
        out = capture.text();
    }
    EXPECT_TRUE(out.contains("Sending header data:"));
    EXPECT_TRUE(out.contains("&password=****&"));
    EXPECT_TRUE(out.contains("Authorization: Basic ****"));
    EXPECT_TRUE(out.contains("alice@example.com")) << "the other lines are logged";
    for (const QByteArray &secret :
         {QByteArray("MyPassw0rd"), QByteArray("s3cret"), Base64::encode("site:s3cret").toLatin1(),
          QByteArray("sitepw"), QByteArray("4111111111111111"), QByteArray("Rex42")})
        EXPECT_FALSE(out.contains(secret)) << secret.toStdString();
}

// ---- the relay's login with remote authentication ----

namespace {

struct RelayRemAuth : RelayFixture
{
    RemoteAuthSite site;

    void startWithRemoteAuth(bool switchedOff = false)
    {
        {
            auto lock = host.data.lock();
            host.data.remAuthEnabledRA = true;
            host.data.remAuthEnabledIgnore = switchedOff;
            host.data.remAuthServerHostRA = "127.0.0.1";
            host.data.remAuthServerPortRA = site.port();
            host.data.remAuthPathRA = "/cgi/regcheck.php?";
        }
        startRelay();
    }
    std::optional<QString> login(const QString &name)
    {
        BidderClient c;
        if (!c.handOff(port()))
            return std::nullopt;
        auto answer = c.login(name, "pw", "EV1");
        if (answer && answer->startsWith('A')) {
            c.close(); // logged in: logs out again
            waitFor([&] { return relay->nbBidder() == 0; });
        } else {
            EXPECT_TRUE(c.waitClosed());
        }
        return answer;
    }
};

} // namespace

TEST_F(RelayRemAuth, RecordOfTheSiteGoesWithTheLoginRequest)
{
    site.answer(200, body(kFullRecord));
    startWithRemoteAuth();
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    EXPECT_EQ(c.login("alice", "pw", "EV1").value_or("<none>"), "Aalice|");
    const QString request = host.waitFor(isLoginRequest);
    QStringList fields = kFullRecord;
    fields.insert(23, "0.0"); // total purchases, between the answer and the credit limit
    EXPECT_EQ(request, QString(kEnvelope) + kLogin + "alice|" + kLogin +
                           "alice|pw|2.05|f4|f5|f6|EV1|IUsedRemAuth|" + fields.join("|") + "|");
    EXPECT_EQ(site.requests().size(), 1);
}

TEST_F(RelayRemAuth, SiteAnswersThatRefuseTheLogin)
{
    startWithRemoteAuth();
    const QString p = "[Invalid data received from remote authentication server.";
    struct Case
    {
        QByteArray answer;
        QString reply;
    } cases[] = {
        {"N\nalice\npw\n", "j"},
        {"", "j"},
        {"X\nalice\npw\n", p + " Bidder status is not valid."},
        {"Approved\nalice\npw\n", p + " Bidder status is not valid."},
        {"A\n", p + " Login name is blank."},
        {"A\nbob\npw\n", p + " Login name does not match."},
        {"A\nalice\n", p + " Password is blank."},
        {"A\nalice\npw\na|b@example.com\n", p + " The bidder record holds the character '|'."},
        {"[Your account is suspended.", "[Your account is suspended."},
    };
    for (const Case &k : cases) {
        site.answer(200, k.answer);
        EXPECT_EQ(login("alice").value_or("<none>"), k.reply) << k.answer.toStdString();
    }
    EXPECT_EQ(host.count(isLoginRequest), 0);
    // A name refused anyway is not sent to the site.
    const qsizetype asked = site.requests().size();
    EXPECT_EQ(login("al ice").value_or("<none>"), "j");
    EXPECT_EQ(site.requests().size(), asked);
}

TEST_F(RelayRemAuth, SiteThatDoesNotAnswerTwiceRefusesWithTheConnectionError)
{
    cfg.remAuthFirstTimeoutMs = 200;
    cfg.remAuthSecondTimeoutMs = 100;
    site.setHanging(true);
    startWithRemoteAuth();
    EXPECT_EQ(
        login("alice").value_or("<none>"),
        "[An error occured while connecting to the remote authentication server.\nPlease try again later.\n\n"
        "Sorry for the inconvenience.");
    EXPECT_EQ(host.count(isLoginRequest), 0);
    EXPECT_TRUE(waitFor([&] { return site.requests().size() == 1; })) << "the site holds the first request";
    site.setHanging(false);
    EXPECT_TRUE(waitFor([&] { return site.requests().size() == 2; })) << "and then gets the second";
}

TEST_F(RelayRemAuth, SwitchedOffAuthenticationAsksNoSite)
{
    startWithRemoteAuth(true);
    EXPECT_EQ(login("alice").value_or("<none>"), "Aalice|");
    EXPECT_TRUE(host.waitFor(isLoginRequest).endsWith("IDidNotUseRemAuth|"));
    EXPECT_TRUE(site.requests().isEmpty());
    // Switched on again by the dispatcher: the next login asks the site.
    relay->setRemAuthEnabledIgnore(false);
    site.answer(200, body(kFullRecord));
    EXPECT_EQ(login("alice").value_or("<none>"), "Aalice|");
    EXPECT_EQ(site.requests().size(), 1);
}
