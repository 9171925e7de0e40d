// Feeds arbitrary bytes to the configuration file reader as the file's contents. The reader either
// refuses with its explanation or accepts, and then every setting it kept is one it checks; the
// server base URLs collected for the fallback chooser are the text after each key as written, and the
// refusal of a bridge server line never shows the line with its password.
#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "SvrUtils.h"
#include "Utils.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

AuctioneerApplet *controller = nullptr;

// The KVTURL value of one line as the fallback chooser should offer it: the first "KVTURL=" in any
// case, the text after it as written, cut after its last "/".
QStringList expectedKVTURL(const QString &raw)
{
    static const QString key = QStringLiteral("KVTURL=");
    const QString line = Utils::trim(raw);
    for (qsizetype at = 0; at + key.size() <= line.size(); ++at) {
        if (line.at(at + key.size() - 1) != u'=' || line.mid(at, key.size()).toUpper() != key)
            continue;
        const QString value = line.mid(at + key.size());
        const qsizetype slash = value.lastIndexOf(u'/');
        if (value.isEmpty() || slash <= 0)
            return {};
        return {value.left(slash + 1)};
    }
    return {};
}

bool isBaseUrl(const QString &url, bool endsWithSlash)
{
    return url.toLower().startsWith(QStringLiteral("http://")) && url.endsWith(u'/') == endsWithSlash &&
           SvrUtils::isValidURL(url);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_config";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static AuctioneerApplet window;
    controller = &window;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    controller->auctionListURL.clear();
    controller->serverBaseURL.clear();
    controller->zipAuctionState = true;
    controller->robotBidder = 0;
    controller->imgMgrDebugFlags = 0;
    const QStringList lines =
        AucUtils::configLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString answer;
    {
        AucUtils env(controller);
        answer = env.readConfigLines(lines);
        if (answer.isEmpty()) {
            require(controller->auctionListURL.isEmpty() || isBaseUrl(controller->auctionListURL, false));
            require(controller->serverBaseURL.isEmpty() || isBaseUrl(controller->serverBaseURL, true));
            require(controller->imgMgrDebugFlags >= 0 && controller->robotBidder >= 0);
            if (!env.aucServerIPStr.isEmpty())
                require(env.aucServerIPStr == Utils::trim(env.aucServerIPStr) && env.aucServerPort >= 0 &&
                        env.aucServerPort <= 65535);
            if (!env.bridgeAucServerIPStr.isEmpty())
                require(env.bridgeAucServerPort >= 0 && env.bridgeAucServerPort <= 65535 &&
                        Utils::isValidBridgeAuctioneerName(env.baLoginName).isEmpty() &&
                        !env.baPassword.isEmpty() && Utils::validPassword(env.baPassword).isEmpty());
        } else {
            const QString tail = QStringLiteral("\n\n") + AucUtils::explainParams;
            require(answer.endsWith(tail) && answer.size() > tail.size());
        }
    }
    controller->aucUtils = nullptr;

    QStringList urls;
    AucUtils::collectKVTURLs(lines, urls);
    QStringList expected;
    AucUtils probe(nullptr);
    for (const QString &line : lines) {
        expected << expectedKVTURL(line);
        // The refusal of a line that carries a bridge password never shows the line.
        const QString trimmed = Utils::trim(line);
        if (trimmed.toUpper().startsWith(QStringLiteral("BASERVER=")))
            require(!probe.processArg(trimmed).contains(trimmed));
    }
    require(urls == expected);
    if (answer.isEmpty() && !controller->serverBaseURL.isEmpty())
        require(urls.contains(controller->serverBaseURL));
    return 0;
}
