// Feeds arbitrary bytes to the session's inbound path once an Auction State is loaded: the bytes are
// the frames the server sends, taken as the session's reader takes them (an array block is read
// whole; a read failure, a bad block or an Auction State ends the reader's run), batched by the
// session's queue, filtered as the input thread filters them and handed to the dispatcher on a
// model loaded from a small sale. After every message the model's lists and indexes must agree,
// and the auctioneer's password must reach no popup, log line or page address.
//
// The first byte chooses the sale and the console's settings; the rest are the frames.
#include "ArrayOfStrings.h"
#include "AuctionStateBuilder.h"
#include "AuctioneerAppletDispatch.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "DispatchHost.h"
#include "IncMap.h"
#include "InputQ.h"
#include "ModelConsistency.h"
#include "ModelLog.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using ModelConsistency::require;
using B = AuctionStateBuilder;

const QString password = QStringLiteral("Pw9xQ7zK");

class FuzzDispatchHost : public DispatchHost
{
public:
    FuzzDispatchHost(bool useOffers, bool creditLimit, bool demo, int robot)
        : model(true, true, useOffers, false), creditLimit(creditLimit), demo(demo), robot(robot)
    {
        model.incMap = std::make_shared<IncMap>();
    }

    Data model;
    bool creditLimit;
    bool demo;
    int robot;
    qint64 now = 1'000'000;
    QStringList shown; // popups, log lines and page addresses

    Data &data() override { return model; }
    PanelRing *ring() override { return nullptr; }
    void popDialog(const QString &text) override { shown.append(text); }
    void log(const QString &line) override { shown.append(line); }
    qint64 nowMs() const override { return now; }
    int robotBidder() const override { return robot; }
    bool useCreditLimit() const override { return creditLimit; }
    QString auctioneerName() const override { return QStringLiteral("auc1"); }
    QString auctioneerPassword() const override { return password; }
    int serverBasePort() const override { return 9000; }
    bool isDemo() const override { return demo; }
    void popDocument(const QString &page) override { shown.append(page); }
    void showFinalDataMessage(const QString &text) override { shown.append(text); }
};

// The sales the first byte chooses from: a sale under way, a timed sale not started, a finished sale
// and one with groups, quantity and choice lots.
std::vector<QByteArray> states;

B::LotDesc lot(const char *no, const char *title)
{
    return B::LotDesc::make(QString::fromLatin1(no), QString::fromLatin1(title));
}

void buildStates()
{
    B running;
    B::LotDesc l1 = lot("1", "Oak chair");
    l1.bids = {{QStringLiteral("bob"), QStringLiteral("100")},
               {QStringLiteral("alice"), QStringLiteral("120")}};
    l1.highBid = QStringLiteral("120");
    l1.highBidder = QStringLiteral("alice");
    l1.asking = QStringLiteral("130");
    l1.askingInc = QStringLiteral("10");
    B::LotDesc l2 = lot("2", "Table");
    l2.offers = {{QStringLiteral("carol"), QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("yes"),
                  QStringLiteral("1")}};
    B::LotDesc l3 = lot("3A", "Lamp");
    l3.status = QStringLiteral("SOLD");
    l3.highBid = QStringLiteral("75");
    l3.highBidder = QStringLiteral("bob");
    running.lots << l1 << l2 << l3 << lot("4", "Mirror") << lot("5", "Clock");
    running.bidders << B::BidderDesc::make(QStringLiteral("alice"))
                    << B::BidderDesc::make(QStringLiteral("bob"))
                    << B::BidderDesc::make(QStringLiteral("carol"), QStringLiteral("P"));
    running.loggedIn << QStringLiteral("alice");
    running.onBehalf << QStringLiteral("ob1");
    running.messages << QStringLiteral("Welcome");
    running.currLotIdx = QStringLiteral("0");

    B timed = running;
    timed.timedAuctionSettings = QStringLiteral("yes|60000|text|2/3/10|1:05|pm|CT US|3|600|YES|");
    timed.currLotIdx = QStringLiteral("-1");
    timed.nbDecimals = QStringLiteral("2");
    timed.currencies = QStringLiteral("1.5 CHF,2 GBP,");

    B finished = running;
    finished.currLotIdx = QStringLiteral("-2");
    finished.enableIncMap = QStringLiteral("no");

    B groups;
    B::LotDesc g7 = lot("7", "Set of plates");
    g7.grLotNo = QStringLiteral("7");
    g7.grNbLots = QStringLiteral("3");
    B::LotDesc g8 = lot("8", "Cups");
    g8.grLotNo = QStringLiteral("7");
    B::LotDesc g9 = lot("9", "Saucers");
    g9.grLotNo = QStringLiteral("7");
    B::LotDesc s1 = lot("10", "Rug");
    B::LotDesc s2 = lot("10A", "Runner");
    for (B::LotDesc *member : {&s1, &s2}) {
        member->headLotNoGroupOrSet = QStringLiteral("10");
        member->typeOfGroupOrSetFile = QStringLiteral("SET");
        member->nbLotsGroupOrSet = QStringLiteral("2");
    }
    B::LotDesc q = lot("11", "Bottles");
    q.qty = QStringLiteral("6");
    q.qtyChoice = QStringLiteral("yes");
    groups.lots << g7 << g8 << g9 << s1 << s2 << q;
    groups.bidders << B::BidderDesc::make(QStringLiteral("alice"))
                   << B::BidderDesc::make(QStringLiteral("bob"));
    groups.currLotIdx = QStringLiteral("0");

    for (const B *b : {&running, &timed, &finished, &groups})
        states.push_back(b->plain());
}

struct Element
{
    QString text;
    QStringList block;
    bool isBlock = false;
};

// The items of the array block whose header was just read, by the session's own rules; nothing when the
// block is malformed or the stream ends inside it.
std::optional<QStringList> readBlock(const QString &header, ByteArrayFrameInput &in)
{
    ArrayOfStrings::Header h;
    QString detail;
    if (!ArrayOfStrings::readHeader(header, h, detail).isEmpty())
        return std::nullopt;
    QStringList values;
    for (int i = 0; i < h.count; ++i) {
        QString raw, error, value;
        if (!in.readFrame(raw, error) || raw == QLatin1String("*"))
            return std::nullopt;
        if (!ArrayOfStrings::readItem(raw, h.arrayId, value, detail).isEmpty())
            return std::nullopt;
        values.append(value);
    }
    return values;
}

// The reader's side: the stream as the queue receives it, cut into runs. A run ends after a read
// failure ("*") or an Auction State announcement; after a "*" nothing more is read.
std::vector<std::vector<Element>> readRuns(ByteArrayFrameInput &in)
{
    std::vector<std::vector<Element>> runs(1);
    for (;;) {
        Element e;
        QString error;
        if (!in.readFrame(e.text, error))
            e.text = QStringLiteral("*");
        if (!e.text.isEmpty() && e.text.at(0).unicode() == Opcodes::arrayOfStrings) {
            if (std::optional<QStringList> block = readBlock(e.text, in)) {
                e.block = std::move(*block);
                e.isBlock = true;
                runs.back().push_back(std::move(e));
                continue;
            }
            e.text = QStringLiteral("*");
        }
        const bool failed = e.text == QLatin1String("*");
        const bool state = e.text.startsWith(QLatin1Char('t'));
        runs.back().push_back(std::move(e));
        if (failed)
            return runs;
        if (state)
            runs.emplace_back();
    }
}

class Session
{
public:
    Session(FuzzDispatchHost &host, AuctioneerAppletDispatch &dispatch, const QByteArray &state)
        : host(host), dispatch(dispatch), state(state)
    {}

    // The input thread's side for one batch: false once the session ends.
    bool take(const MessageBatch &batch)
    {
        if (batch.texts.isEmpty() || batch.texts.first().isEmpty())
            return true;
        const QString &message = batch.texts.first();
        if (message == QLatin1String("*"))
            return false;
        const QChar code = message.at(0);
        // The keep-alive runs once a state is loaded: it takes its own answers and the no-ops.
        if (code == QLatin1Char('-') || code == QLatin1Char('0'))
            return true;
        const QString rest = message.mid(1);
        if (code == QLatin1Char('n'))
            return false;
        Data &data = host.model;
        const bool isState = code == QLatin1Char('t') && !batch.isArrayBlock;
        if (code == QLatin1Char('c') && !batch.isArrayBlock) {
            data.currLotIdx = Data::WAITING_FOR_STATE;
            return true;
        }
        if (data.currLotIdx == Data::WAITING_FOR_STATE && !isState)
            return true;
        host.now += 700;
        if (isState) {
            // The body that follows the announcement: the sale again.
            ByteArrayFrameInput body(state);
            if (!dispatch.readAuctionState(body, rest).isEmpty())
                return false;
        }
        // The dispatcher takes a batch with a run of high-bid updates and with an array block only.
        const bool withBatch = batch.isArrayBlock || code == QLatin1Char('w');
        dispatch.processInput(code.unicode(), rest, withBatch ? &batch.texts : nullptr);
        ModelConsistency::check(data);
        data.getCurrentInfo();
        return !isState || data.currLotIdx != Data::WAITING_FOR_STATE;
    }

private:
    FuzzDispatchHost &host;
    AuctioneerAppletDispatch &dispatch;
    const QByteArray &state;
};

// The elements left in the queue after a batch was taken.
qsizetype taken(const MessageBatch &batch)
{
    return batch.isArrayBlock ? 1 : batch.texts.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_dispatch";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    ModelLog::setSink([](const QString &) {});
    buildStates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = bytes[0];
    const QByteArray &state = states[flags % states.size()];
    const bool eachElement = flags & 0x04; // the reader hands over every frame on its own
    FuzzDispatchHost host(true, flags & 0x08, flags & 0x10, flags & 0x20 ? 2 : 0);
    AuctioneerAppletDispatch dispatch(host);
    {
        ByteArrayFrameInput first(state);
        require(dispatch.readAuctionState(first, QString()).isEmpty());
        dispatch.processInput(Opcodes::auctionState, QString());
        ModelConsistency::check(host.model);
    }

    ByteArrayFrameInput in(QByteArray(reinterpret_cast<const char *>(bytes) + 1, qsizetype(size - 1)));
    Session session(host, dispatch, state);
    bool open = true;
    for (const std::vector<Element> &run : readRuns(in)) {
        InputQ queue(nullptr, nullptr);
        qsizetype queued = 0;
        const auto drain = [&] {
            while (open && queued > 0) {
                const std::optional<MessageBatch> batch = queue.deQueue();
                require(batch.has_value());
                queued -= taken(*batch);
                require(queued >= 0);
                open = session.take(*batch);
            }
        };
        for (const Element &e : run) {
            if (e.isBlock)
                queue.appendBlock(e.block);
            else
                queue.append(e.text);
            ++queued;
            if (eachElement)
                drain();
        }
        drain();
        if (!open)
            break;
    }

    const QByteArray raw(reinterpret_cast<const char *>(bytes), qsizetype(size));
    if (!raw.contains(password.toLatin1()))
        for (const QString &t : host.shown)
            require(!t.contains(password));
    Utils::setNbDecimals(0);
    Utils::setThousandsSeparator(QLatin1Char(','));
    return 0;
}
