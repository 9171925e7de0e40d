#include "ChoiceScript.h"

#include "GroupsScript.h"
#include "Opcodes.h"
#include "RingScript.h"
#include "Utils.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString DL = QStringLiteral("|");
const QString DL2 = QStringLiteral(",");

QString code(char16_t c)
{
    return QString(QChar(c));
}

QString number(double x)
{
    return Utils::numberText(x);
}

double amount(const QString &s)
{
    return Utils::getdouble(s);
}

// Drops a trailing "no sale to the winner" marker and answers it ("" when there was none).
QString takeNoSaleSuffix(QString &text)
{
    for (const QString &suffix : {Opcodes::noSaleToWinnerAndMakeGuest, Opcodes::noSaleToWinner}) {
        if (text.endsWith(suffix)) {
            text.chop(suffix.size());
            return suffix;
        }
    }
    return QString();
}

// The fields of a record cut at "|", without the empty field a trailing "|" leaves.
QStringList fields(const QString &text)
{
    QStringList f = text.split(DL);
    if (!f.isEmpty() && f.last().isEmpty())
        f.removeLast();
    return f;
}

qsizetype indexIn(const QStringList &list, const QString &lotNo)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (Utils::sameText(list.at(i), lotNo))
            return i;
    return -1;
}

// The number a part split off a lot takes after the previous part's: the lot number, then "[[" three digits
// "]]"; "" when the sequence is used up.
QString nextSequenceNo(const QString &previous)
{
    static const QRegularExpression sequenced(QStringLiteral("^(.*)\\[\\[(\\d{3})\\]\\]$"));
    const QRegularExpressionMatch m = sequenced.match(previous);
    const QString base = m.hasMatch() ? m.captured(1) : previous;
    const int next = (m.hasMatch() ? m.captured(2).toInt() : 0) + 1;
    if (next > 999)
        return QString();
    return base + QStringLiteral("[[") + Utils::decimal(next).rightJustified(3, QLatin1Char('0')) +
           QStringLiteral("]]");
}

// Why the declaration of a lot's winner (lot | high bid | high bidder | auctioneer |) is refused, after the
// lot's name; empty when it may go on.
QString declarationRefused(const RingScript::LotState &lot, const QString &currentLot, const QStringList &f)
{
    if (!lot.status.isEmpty())
        return QStringLiteral(" was cancelled because the lot status is currently '") + lot.status +
               QStringLiteral("'");
    if (!Utils::sameText(lot.lotNo, currentLot))
        return QStringLiteral(" was cancelled because the lot is not being sold.");
    if (Utils::trim(f.value(3)).isEmpty())
        return QStringLiteral(" was cancelled.\nAuctioneer not specified.");
    if (!Utils::greaterThanZero(amount(lot.highBid)) ||
        !Utils::equal(amount(f.value(1)), amount(lot.highBid)))
        return QStringLiteral(" was cancelled because meanwhile another bid came in.");
    if (lot.highBidder.isEmpty() || !Utils::sameText(Utils::trim(f.value(2)), lot.highBidder))
        return QStringLiteral(
            " was cancelled because the declared winning bidder is different from the curent "
            "highest bidder.");
    return QString();
}

} // namespace

ChoiceScript::ChoiceScript(std::shared_ptr<RingScript> ringScript, std::shared_ptr<GroupsScript> groupsScript,
                           QString auctioneerName)
    : ring(std::move(ringScript)), groups(std::move(groupsScript)), auctioneer(std::move(auctioneerName))
{}

void ChoiceScript::setScripts(std::shared_ptr<RingScript> ringScript,
                              std::shared_ptr<GroupsScript> groupsScript)
{
    std::lock_guard lock(mutex);
    ring = std::move(ringScript);
    groups = std::move(groupsScript);
}

void ChoiceScript::setAuctioneerPassword(const QString &password)
{
    std::lock_guard lock(mutex);
    auctioneerPassword = password;
}

void ChoiceScript::setSender(Sender send)
{
    std::lock_guard lock(mutex);
    sender = std::move(send);
}

void ChoiceScript::setStateResender(StateResender resend)
{
    std::lock_guard lock(mutex);
    resender = std::move(resend);
}

bool ChoiceScript::handles(char16_t c)
{
    switch (c) {
    case Opcodes::setChoiceLotWinner:
    case Opcodes::lotSoldChoiceLot:
    case Opcodes::lotSold2ChoiceLot:
    case Opcodes::undoSaleChoiceLot:
    case Opcodes::setAllowMultiBuyers:
    case Opcodes::lotSoldChoiceLotMultiBuyers:
    case Opcodes::lotSold2ChoiceLotMultiBuyers:
    case Opcodes::setQtyChoiceAndMinQty:
    case Opcodes::setQtyChoiceWinner:
    case Opcodes::setQtyChoiceWinnerQty:
    case Opcodes::lotSoldQtyChoice:
    case Opcodes::lotSold2QtyChoice:
    case Opcodes::undoSaleQtyChoice:
        return true;
    default:
        return false;
    }
}

QStringList ChoiceScript::refusal(const QString &text)
{
    return {QStringLiteral("L") + text};
}

// ---- state ----

void ChoiceScript::loadState(const AuctionStateBuilder &state)
{
    std::lock_guard lock(mutex);
    multiBuyers = Utils::trim(state.allowMultiBuyers) == QLatin1String("1");
    choices.clear();
    for (const AuctionStateBuilder::LotDesc &d : state.lots) {
        LotChoice c;
        c.grWinner = d.grWinnerOfThisChoiceLot;
        c.grAuctioneer = d.grAuctioneerWhoDeclaredTheWinner;
        c.selectedInChoices =
            Utils::sameText(Utils::trim(d.grThisLotSelectedInChoices), QStringLiteral("yes"));
        c.qtyChoice = Utils::sameText(Utils::trim(d.qtyChoice), QStringLiteral("yes")) ? QStringLiteral("yes")
                                                                                       : QStringLiteral("no");
        c.qtyChoiceMin = amount(d.qtyChoiceMin);
        c.qtyWinner = d.winnerOfThisQtyChoice;
        c.qtyAuctioneer = d.qtyChoiceAuctioneerWhoDeclaredTheWinner;
        c.winnerQty = std::max(0.0, amount(d.qtyChoiceSelectedQtyFromWinner));
        choices.insert(d.lotNo.toUpper(), c);
    }
    steps.clear();
    playLot.clear();
}

void ChoiceScript::applyTo(AuctionStateBuilder &state) const
{
    std::lock_guard lock(mutex);
    state.allowMultiBuyers = multiBuyers ? QStringLiteral("1") : QStringLiteral("0");
    for (AuctionStateBuilder::LotDesc &d : state.lots) {
        const auto it = choices.constFind(d.lotNo.toUpper());
        if (it == choices.cend())
            continue;
        d.grWinnerOfThisChoiceLot = it->grWinner;
        d.grAuctioneerWhoDeclaredTheWinner = it->grAuctioneer;
        d.grThisLotSelectedInChoices = it->selectedInChoices ? QStringLiteral("yes") : QStringLiteral("no");
        d.qtyChoice = it->qtyChoice;
        d.qtyChoiceMin = number(it->qtyChoiceMin);
        d.winnerOfThisQtyChoice = it->qtyWinner;
        d.qtyChoiceAuctioneerWhoDeclaredTheWinner = it->qtyAuctioneer;
        d.qtyChoiceSelectedQtyFromWinner = number(it->winnerQty);
    }
}

ChoiceScript::LotChoice &ChoiceScript::lotChoice(const QString &lotNo)
{
    return choices[lotNo.toUpper()];
}

bool ChoiceScript::choiceGroup(const QString &headLotNo, Group &group) const
{
    if (!groups->liveGroup(Utils::trim(headLotNo), group.lots, group.choiceType, group.minimum))
        return false;
    return Utils::sameText(group.choiceType, QStringLiteral("N")) ||
           Utils::sameText(group.choiceType, QStringLiteral("S"));
}

bool ChoiceScript::isQtyChoiceLot(const QString &lotNo) const
{
    RingScript::LotState lot;
    if (!ring->lotState(lotNo, lot))
        return false;
    const auto it = choices.constFind(lot.lotNo.toUpper());
    return it != choices.cend() && it->qtyChoice == QLatin1String("yes") &&
           Utils::sameText(lot.isPriceEach, QStringLiteral("yes")) && Utils::greaterThanZero(amount(lot.qty));
}

bool ChoiceScript::registered(const QString &name) const
{
    return ring->isRegistered(name);
}

QString ChoiceScript::addPurchases(const QList<std::pair<QString, double>> &purchases, double price)
{
    QStringList order;
    QHash<QString, QString> entries;
    for (const auto &[buyer, count] : purchases) {
        const auto totals = ring->addPurchase(buyer, price * count);
        if (!totals)
            continue;
        if (!entries.contains(buyer.toUpper()))
            order.append(buyer.toUpper());
        entries.insert(buyer.toUpper(), buyer + DL2 + totals->first + DL2 + totals->second);
    }
    QStringList block;
    for (const QString &key : std::as_const(order))
        block.append(entries.value(key));
    return block.join(QLatin1Char('$'));
}

void ChoiceScript::clearChoiceWinner(const Group &group)
{
    for (const QString &no : group.lots) {
        LotChoice &c = lotChoice(no);
        c.grWinner.clear();
        c.grAuctioneer.clear();
        c.selectedInChoices = false;
    }
}

void ChoiceScript::clearWinners(const QString &lotNo)
{
    const auto it = choices.find(Utils::trim(lotNo).toUpper());
    if (it == choices.end())
        return;
    Group g;
    if (groups && choiceGroup(lotNo, g))
        clearChoiceWinner(g);
    it->grWinner.clear();
    it->grAuctioneer.clear();
    it->selectedInChoices = false;
    it->qtyWinner.clear();
    it->qtyAuctioneer.clear();
    it->winnerQty = 0;
    if (Utils::sameText(playLot, lotNo))
        steps.clear();
}

void ChoiceScript::noteAnswers(const QStringList &frames)
{
    std::lock_guard lock(mutex);
    for (const QString &frame : frames) {
        if (frame.isEmpty())
            continue;
        const QStringList f = frame.mid(1).split(DL);
        switch (frame.at(0).unicode()) {
        case u'a': // lot | ...: passed
        case u'&': // lot | ...: the high bid undone
            clearWinners(f.value(0));
            break;
        case Opcodes::lotAction: { // index | totals | dropped | action | login | entries |
            const QString action = Utils::trim(f.value(3));
            static const QStringList ending = {QStringLiteral("StatusToPASS"), QStringLiteral("StatusToREM"),
                                               QStringLiteral("DelBids"), QStringLiteral("DelBidsAndOffers"),
                                               QStringLiteral("DelLots")};
            if (!ending.contains(action, Qt::CaseInsensitive))
                break;
            QStringList lots;
            for (qsizetype i = 5; i < f.size(); ++i)
                for (const QString &no : f.at(i).split(DL2))
                    lots.append(Utils::trim(no));
            if (lots.contains(QStringLiteral("[ALLLOTS]"), Qt::CaseInsensitive))
                lots = choices.keys();
            for (const QString &no : std::as_const(lots))
                clearWinners(no);
            break;
        }
        default:
            break;
        }
    }
}

// ---- requests ----

QStringList ChoiceScript::answer(const QString &request)
{
    QStringList answers;
    bool resend = false;
    StateResender resendNow;
    {
        std::lock_guard lock(mutex);
        const int before = statesResentCount;
        answers = answerLocked(request);
        resend = statesResentCount != before;
        resendNow = resender;
    }
    if (resend && resendNow)
        resendNow();
    return answers;
}

void ChoiceScript::answerAndSend(const QString &request, const Sender &send)
{
    bool resend = false;
    StateResender resendNow;
    {
        std::lock_guard lock(mutex);
        const int before = statesResentCount;
        const QStringList answers = answerLocked(request);
        if (!answers.isEmpty())
            send(answers);
        resend = statesResentCount != before;
        resendNow = resender;
    }
    // The state is built from this script too, so it is sent once the lock is released.
    if (resend && resendNow)
        resendNow();
}

QStringList ChoiceScript::answerLocked(const QString &request)
{
    requestLog.append(request);
    changed.notify_all();
    if (request.isEmpty() || !ring || !groups)
        return {};
    const char16_t c = request.at(0).unicode();
    const QString body = request.mid(1);
    const QStringList f = body.split(DL);
    QStringList answers;
    switch (c) {
    case Opcodes::setChoiceLotWinner:
        answers = declareChoiceWinner(f);
        break;
    case Opcodes::setQtyChoiceWinner:
        answers = declareQtyWinner(f);
        break;
    case Opcodes::setQtyChoiceWinnerQty:
        answers = setWinnerQty(f);
        break;
    case Opcodes::setQtyChoiceAndMinQty:
        answers = setQtyChoice(f);
        break;
    case Opcodes::setAllowMultiBuyers:
        multiBuyers = Utils::trim(body) == QLatin1String("1");
        answers = {code(c) + (multiBuyers ? QStringLiteral("1") : QStringLiteral("0"))};
        break;
    case Opcodes::lotSoldChoiceLot:
    case Opcodes::lotSold2ChoiceLot:
        answers = sellChoiceLot(c, f);
        break;
    case Opcodes::lotSoldChoiceLotMultiBuyers:
    case Opcodes::lotSold2ChoiceLotMultiBuyers:
        answers = sellMultiBuyers(c, body);
        break;
    case Opcodes::lotSoldQtyChoice:
    case Opcodes::lotSold2QtyChoice:
        answers = sellQtyChoice(c, body);
        break;
    case Opcodes::undoSaleChoiceLot:
    case Opcodes::undoSaleQtyChoice:
        answers = undoWinner(c, f);
        break;
    default:
        break;
    }
    sentLog += answers;
    return answers;
}

QStringList ChoiceScript::declareChoiceWinner(const QStringList &f)
{
    // lot | high bid | high bidder | auctioneer | (replacement buyer) |
    const QString lotNo = Utils::trim(f.value(0));
    const QString replacement = Utils::trim(f.value(4));
    const QString err = QStringLiteral("Selling of Choice Lot ") + lotNo;
    Group g;
    RingScript::LotState head;
    if (!choiceGroup(lotNo, g) || !ring->lotState(g.lots.first(), head))
        return refusal(err + QStringLiteral(" was cancelled because the lot is not a Choice Lot."));
    if (const QString why = declarationRefused(head, ring->currentLot(), f); !why.isEmpty())
        return refusal(err + why);
    const QString auc = Utils::trim(f.value(3));
    LotChoice &hc = lotChoice(head.lotNo);
    if (replacement.isEmpty()) {
        if (!hc.grWinner.isEmpty())
            return refusal(err +
                           QStringLiteral(" was cancelled because the lot has already a winner assigned: ") +
                           Utils::trim(hc.grWinner));
        for (const QString &no : std::as_const(g.lots)) {
            LotChoice &c = lotChoice(no);
            c.grWinner = head.highBidder;
            c.grAuctioneer = auc;
            c.selectedInChoices = false;
        }
        queuePlay(head.lotNo, head.highBidder);
        return {code(Opcodes::setChoiceLotWinner) + head.lotNo + DL + head.highBid + DL + head.highBidder +
                DL + auc + DL + DL};
    }
    // A floor winner replaced: the bid changes hands, then the lot has its new winner.
    if (hc.grWinner.isEmpty())
        return refusal(err + QStringLiteral(" has no winner to replace."));
    if (replacement.contains(DL) || Utils::sameText(replacement, hc.grWinner))
        return refusal(err + QStringLiteral(": invalid new buyer ") + replacement);
    const QString old = head.highBidder;
    ring->editLot(head.lotNo, [&](RingScript::LotState &l) {
        l.highBidder = replacement;
        if (!l.bids.isEmpty() && Utils::sameText(l.bids.first().bidder, old))
            l.bids.first().bidder = replacement;
    });
    for (const QString &no : std::as_const(g.lots)) {
        LotChoice &c = lotChoice(no);
        c.grWinner = replacement;
        c.grAuctioneer = auc;
        c.selectedInChoices = false;
    }
    steps.clear();
    return {QStringLiteral("x") + head.lotNo + DL + head.highBid + DL + old + DL + replacement + DL,
            code(Opcodes::setChoiceLotWinner) + head.lotNo + DL + head.highBid + DL + replacement + DL + auc +
                DL + replacement + DL};
}

QStringList ChoiceScript::declareQtyWinner(const QStringList &f)
{
    const QString lotNo = Utils::trim(f.value(0));
    const QString replacement = Utils::trim(f.value(4));
    const QString err = QStringLiteral("Selling of Qty Choice Lot ") + lotNo;
    RingScript::LotState lot;
    if (!isQtyChoiceLot(lotNo) || !ring->lotState(lotNo, lot))
        return refusal(err + QStringLiteral(" was cancelled because the lot is not a Qty Choice Lot."));
    if (const QString why = declarationRefused(lot, ring->currentLot(), f); !why.isEmpty())
        return refusal(err + why);
    const QString auc = Utils::trim(f.value(3));
    LotChoice &c = lotChoice(lot.lotNo);
    if (replacement.isEmpty()) {
        if (!c.qtyWinner.isEmpty())
            return refusal(err +
                           QStringLiteral(" was cancelled because the lot has already a winner assigned: ") +
                           Utils::trim(c.qtyWinner));
        c.qtyWinner = lot.highBidder;
        c.qtyAuctioneer = auc;
        c.winnerQty = 0;
        queuePlay(lot.lotNo, lot.highBidder);
        return {code(Opcodes::setQtyChoiceWinner) + lot.lotNo + DL + lot.highBid + DL + lot.highBidder + DL +
                auc + DL + DL};
    }
    if (c.qtyWinner.isEmpty())
        return refusal(err + QStringLiteral(" has no winner to replace."));
    if (replacement.contains(DL) || Utils::sameText(replacement, c.qtyWinner))
        return refusal(err + QStringLiteral(": invalid new buyer ") + replacement);
    const QString old = lot.highBidder;
    ring->editLot(lot.lotNo, [&](RingScript::LotState &l) {
        l.highBidder = replacement;
        if (!l.bids.isEmpty() && Utils::sameText(l.bids.first().bidder, old))
            l.bids.first().bidder = replacement;
    });
    // The quantity already chosen stays.
    c.qtyWinner = replacement;
    c.qtyAuctioneer = auc;
    steps.clear();
    return {QStringLiteral("x") + lot.lotNo + DL + lot.highBid + DL + old + DL + replacement + DL,
            code(Opcodes::setQtyChoiceWinner) + lot.lotNo + DL + lot.highBid + DL + replacement + DL + auc +
                DL + replacement + DL};
}

QStringList ChoiceScript::setWinnerQty(const QStringList &f)
{
    // lot | quantity |: the floor winner's quantity, typed by the auctioneer
    const QString lotNo = Utils::trim(f.value(0));
    return winnerChoosesQtyLocked(lotNo, amount(Utils::trim(f.value(1))), true);
}

QStringList ChoiceScript::setQtyChoice(const QStringList &f)
{
    // lot | yes or no | minimum |
    const QString lotNo = Utils::trim(f.value(0));
    RingScript::LotState lot;
    if (!ring->lotState(lotNo, lot))
        return {};
    const QString err = QStringLiteral("Cannot set Qty Choice for lot ") + lot.lotNo;
    if (!lot.status.isEmpty())
        return refusal(err + QStringLiteral(", it is SOLD, PASSED or REM."));
    LotChoice &c = lotChoice(lot.lotNo);
    if (!c.qtyWinner.isEmpty())
        return refusal(err + QStringLiteral(", a winner is declared: ") + c.qtyWinner);
    const bool on = Utils::sameText(Utils::trim(f.value(1)), QStringLiteral("yes"));
    double minimum = 1;
    if (on) {
        if (!Utils::sameText(lot.isPriceEach, QStringLiteral("yes")))
            return refusal(err + QStringLiteral(", its price is not for each item."));
        minimum = amount(Utils::trim(f.value(2)));
        if (!Utils::greaterThanZero(minimum) || !Utils::greater(amount(lot.qty), minimum))
            return refusal(QStringLiteral("Invalid Quantity: ") + f.value(2));
    }
    c.qtyChoice = on ? QStringLiteral("yes") : QStringLiteral("no");
    c.qtyChoiceMin = minimum;
    return {code(Opcodes::setQtyChoiceAndMinQty) + lot.lotNo + DL + c.qtyChoice + DL + number(minimum) + DL +
            lot.html};
}

QStringList ChoiceScript::sellChoiceLot(char16_t c, const QStringList &f)
{
    // lot | high bid | winner | auctioneer | chosen lots |
    const QString lotNo = Utils::trim(f.value(0));
    const QString err = QStringLiteral("Error selling Choices");
    Group g;
    RingScript::LotState head;
    if (!choiceGroup(lotNo, g) || !ring->lotState(g.lots.first(), head))
        return refusal(err + QStringLiteral(", this lot is not a Choice Lot: ") + lotNo);
    if (!Utils::sameText(head.lotNo, ring->currentLot()))
        return refusal(err + QStringLiteral(", this lot is not the current lot being auctioned: ") + lotNo);
    if (!head.status.isEmpty())
        return refusal(QStringLiteral("Selling of lot ") + lotNo +
                       QStringLiteral(" was cancelled because the lot status is currently '") + head.status +
                       QStringLiteral("'"));
    const QString winner = lotChoice(head.lotNo).grWinner;
    if (winner.isEmpty() || !Utils::sameText(Utils::trim(f.value(2)), winner) ||
        !Utils::sameText(head.highBidder, winner))
        return refusal(err +
                       QStringLiteral(", this lot has a winner different from the bidder who made the "
                                      "choices: ") +
                       lotNo);
    if (!Utils::greaterThanZero(amount(head.highBid)) ||
        !Utils::equal(amount(f.value(1)), amount(head.highBid)))
        return refusal(err +
                       QStringLiteral(", this lot has an High Bid different from the High Bid of bidder: ") +
                       lotNo);
    QStringList chosenAsked;
    for (const QString &raw : f.value(4).split(DL2)) {
        const QString no = Utils::trim(raw);
        if (no.isEmpty())
            continue;
        const qsizetype at = indexIn(g.lots, no);
        if (at < 0)
            return refusal(err + QStringLiteral(", lot ") + no +
                           QStringLiteral(" does not belong to the group starting at lot ") + head.lotNo);
        if (indexIn(chosenAsked, no) >= 0)
            return refusal(err + QStringLiteral(", lot ") + no +
                           QStringLiteral(" is being sold more than once."));
        chosenAsked.append(g.lots.at(at));
    }
    if (chosenAsked.isEmpty() || chosenAsked.size() < g.minimum)
        return refusal(err + QStringLiteral(", invalid number of lots selected."));

    QStringList chosen, notChosen;
    for (const QString &no : std::as_const(g.lots))
        (indexIn(chosenAsked, no) >= 0 ? chosen : notChosen).append(no);
    const QString status =
        c == Opcodes::lotSold2ChoiceLot ? QStringLiteral("(SOLD)") : QStringLiteral("SOLD");
    // What the winner pays for: a lot priced each counts its quantity.
    double units = 0;
    for (const QString &no : std::as_const(chosen)) {
        RingScript::LotState l;
        ring->lotState(no, l);
        units += Utils::sameText(l.isPriceEach, QStringLiteral("yes")) ? std::max(0.0, amount(l.qty)) : 1.0;
    }
    const QString price = head.highBid;
    for (const QString &no : std::as_const(g.lots))
        ring->editLot(no, [](RingScript::LotState &l) {
            l.highBid = QStringLiteral("0.0");
            l.highBidder.clear();
            l.bids.clear();
            l.status.clear();
        });
    clearChoiceWinner(g);
    ring->editLot(chosen.first(), [&](RingScript::LotState &l) {
        l.highBid = price;
        l.highBidder = winner;
        l.asking = head.asking;
        l.increment = head.increment;
        l.bids.prepend(RingScript::Bid{winner, price});
        l.status = status;
    });
    if (!notChosen.isEmpty()) {
        ring->editLot(notChosen.first(), [&](RingScript::LotState &l) {
            l.asking = price;
            l.increment = head.increment;
        });
        ring->setCurrentLot(notChosen.first());
    }
    groups->splitGroup(head.lotNo, {GroupsScript::Split{chosen, QString(), 1},
                                    GroupsScript::Split{
                                        notChosen, g.choiceType,
                                        std::min(g.minimum, int(std::max<qsizetype>(1, notChosen.size())))}});
    const auto totals = ring->addPurchase(winner, amount(price) * units);
    steps.clear();
    return {code(c) + head.lotNo + DL + price + DL + winner + DL + Utils::trim(f.value(3)) + DL +
            chosen.join(DL2) + DL + (totals ? totals->first : QStringLiteral("0.0")) + DL +
            (totals ? totals->second : QStringLiteral("0")) + DL};
}

QStringList ChoiceScript::sellMultiBuyers(char16_t c, const QString &body)
{
    // lot | high bid | winner | auctioneer | winner's lots | buyer,lot,lot | ... | (no sale to the winner)
    QString record = body;
    const QString suffix = takeNoSaleSuffix(record);
    const QStringList f = fields(record);
    const QString lotNo = Utils::trim(f.value(0));
    const QString err = QStringLiteral("Error selling Choices");
    Group g;
    RingScript::LotState head;
    if (!choiceGroup(lotNo, g) || !ring->lotState(g.lots.first(), head))
        return refusal(err + QStringLiteral(", this lot is not a Choice Lot: ") + lotNo);
    if (!Utils::sameText(head.lotNo, ring->currentLot()))
        return refusal(err + QStringLiteral(", this lot is not the current lot being auctioned: ") + lotNo);
    bool allQtyOne = Utils::sameText(g.choiceType, QStringLiteral("N"));
    for (const QString &no : std::as_const(g.lots)) {
        RingScript::LotState l;
        allQtyOne = allQtyOne && ring->lotState(no, l) && Utils::equal(amount(l.qty), 1.0);
    }
    if (!allQtyOne)
        return refusal(
            err +
            QStringLiteral(", must be a Choice Lot of type Numeric with quantities of all lots equal 1. "
                           "Lot: ") +
            lotNo);
    if (!head.status.isEmpty())
        return refusal(QStringLiteral("Selling of lot ") + lotNo +
                       QStringLiteral(" was cancelled because the lot status is currently '") + head.status +
                       QStringLiteral("'"));
    const QString winner = lotChoice(head.lotNo).grWinner;
    if (winner.isEmpty() || !Utils::sameText(Utils::trim(f.value(2)), winner) ||
        !Utils::sameText(head.highBidder, winner))
        return refusal(err +
                       QStringLiteral(", this lot has a winner different from the bidder who made the "
                                      "choices: ") +
                       lotNo);
    if (!Utils::greaterThanZero(amount(head.highBid)) ||
        !Utils::equal(amount(f.value(1)), amount(head.highBid)))
        return refusal(err +
                       QStringLiteral(", this lot has an High Bid different from the High Bid of bidder: ") +
                       lotNo);

    struct BuyerList
    {
        QString buyer;
        QStringList lots;
    };
    QList<BuyerList> lists;
    QStringList taken;
    for (qsizetype e = 4; e < f.size(); ++e) {
        QStringList parts = f.at(e).split(DL2);
        BuyerList list;
        if (e == 4) {
            list.buyer = winner;
        } else {
            list.buyer = Utils::trim(parts.takeFirst());
            if (list.buyer.isEmpty())
                return refusal(err + QStringLiteral(", a buyer is not specified."));
        }
        for (const QString &raw : std::as_const(parts)) {
            const QString no = Utils::trim(raw);
            if (no.isEmpty())
                continue;
            if (indexIn(taken, no) >= 0)
                return refusal(err + QStringLiteral(", lot ") + no +
                               QStringLiteral(" is being sold more than once."));
            const qsizetype at = indexIn(g.lots, no);
            if (at < 0)
                return refusal(err + QStringLiteral(", lot ") + no +
                               QStringLiteral(" does not belong to the Choice lot starting at lot ") +
                               head.lotNo);
            taken.append(g.lots.at(at));
            list.lots.append(g.lots.at(at));
        }
        if (list.lots.isEmpty())
            return refusal(err + QStringLiteral(", invalid number of lots selected."));
        lists.append(list);
    }
    if (lists.isEmpty() || lists.first().lots.size() < g.minimum)
        return refusal(err + QStringLiteral(", invalid number of lots selected."));

    // The winner refused by the credit confirmation buys nothing: those lots stay on sale.
    const QList<BuyerList> sales = suffix.isEmpty() ? lists : lists.mid(1);
    QStringList remaining;
    for (const QString &no : std::as_const(g.lots)) {
        bool sold = false;
        for (const BuyerList &list : sales)
            sold = sold || indexIn(list.lots, no) >= 0;
        if (!sold)
            remaining.append(no);
    }
    const QString status =
        c == Opcodes::lotSold2ChoiceLotMultiBuyers ? QStringLiteral("(SOLD)") : QStringLiteral("SOLD");
    const QString price = head.highBid;
    for (const QString &no : std::as_const(g.lots))
        ring->editLot(no, [](RingScript::LotState &l) {
            l.highBid = QStringLiteral("0.0");
            l.highBidder.clear();
            l.bids.clear();
            l.status.clear();
        });
    clearChoiceWinner(g);
    QList<GroupsScript::Split> splits;
    QList<std::pair<QString, double>> purchases;
    for (const BuyerList &list : sales) {
        ring->editLot(list.lots.first(), [&](RingScript::LotState &l) {
            l.highBid = price;
            l.highBidder = list.buyer;
            l.asking = head.asking;
            l.increment = head.increment;
            l.bids.prepend(RingScript::Bid{list.buyer, price});
            l.status = status;
        });
        splits.append(GroupsScript::Split{list.lots, QString(), 1});
        purchases.append({list.buyer, double(list.lots.size())});
    }
    if (!remaining.isEmpty()) {
        ring->editLot(remaining.first(), [&](RingScript::LotState &l) {
            l.asking = price;
            l.increment = head.increment;
        });
        ring->setCurrentLot(remaining.first());
        splits.append(
            GroupsScript::Split{remaining, g.choiceType, std::min(g.minimum, int(remaining.size()))});
    }
    groups->splitGroup(head.lotNo, splits);
    const QString totals = addPurchases(purchases, amount(price));
    steps.clear();
    QStringList entries{lists.first().lots.join(DL2)};
    for (qsizetype i = 1; i < lists.size(); ++i)
        entries.append(lists.at(i).buyer + DL2 + lists.at(i).lots.join(DL2));
    return {code(c) + head.lotNo + DL + price + DL + winner + DL + Utils::trim(f.value(3)) + DL +
            Utils::decimal(std::max(0, ring->currentIndex())) + DL + totals + DL + entries.join(DL) + DL +
            suffix};
}

QStringList ChoiceScript::sellQtyChoice(char16_t c, const QString &body)
{
    // lot | high bid | high bidder | auctioneer | winner,qty | buyer,qty | ... | (no sale to the winner)
    QString record = body;
    const QString suffix = takeNoSaleSuffix(record);
    const QStringList f = fields(record);
    const QString lotNo = Utils::trim(f.value(0));
    const QString err = QStringLiteral("Error selling Qty Choice");
    RingScript::LotState lot;
    if (!ring->lotState(lotNo, lot))
        return refusal(err + QStringLiteral(" Lot, lot ") + lotNo + QStringLiteral(" does not exist."));
    if (!Utils::sameText(lot.lotNo, ring->currentLot()))
        return refusal(err + QStringLiteral(", this lot is not the current lot being auctioned: ") + lotNo);
    const LotChoice was = lotChoice(lot.lotNo);
    if (!isQtyChoiceLot(lot.lotNo) || was.qtyWinner.isEmpty())
        return refusal(err + QStringLiteral(", this lot is not a Qty Choice Lot or it has no Winner yet: ") +
                       lotNo);
    if (!lot.status.isEmpty())
        return refusal(QStringLiteral("Selling of lot ") + lotNo +
                       QStringLiteral(" was cancelled because the lot status is currently '") + lot.status +
                       QStringLiteral("'"));
    if (!Utils::greaterThanZero(amount(lot.highBid)) ||
        !Utils::equal(amount(f.value(1)), amount(lot.highBid)))
        return refusal(err +
                       QStringLiteral(", this lot has an High Bid different from the High Bid of bidder: ") +
                       lotNo);
    if (!Utils::sameText(Utils::trim(f.value(2)), was.qtyWinner) ||
        !Utils::sameText(lot.highBidder, was.qtyWinner))
        return refusal(err +
                       QStringLiteral(", this lot has a winner different from the bidder who made the "
                                      "choices: ") +
                       lotNo);
    const QString saleErr = QStringLiteral("Error selling Qty Choice for lot ") + lot.lotNo;
    struct Sale
    {
        QString buyer;
        double qty;
    };
    QList<Sale> asked;
    for (qsizetype e = 4; e < f.size(); ++e) {
        const QStringList parts = f.at(e).split(DL2);
        const QString buyer = Utils::trim(parts.value(0));
        const double qty = amount(Utils::trim(parts.value(1)));
        if (buyer.isEmpty() || !Utils::greaterThanZero(qty) || parts.size() != 2)
            return refusal(saleErr + QStringLiteral(". Invalid qty."));
        asked.append({buyer, qty});
    }
    if (asked.isEmpty() || !Utils::sameText(asked.first().buyer, was.qtyWinner))
        return refusal(saleErr + QStringLiteral(". The first sale must be the winner's."));
    const QList<Sale> sales = suffix.isEmpty() ? asked : asked.mid(1);
    if (sales.isEmpty())
        return refusal(saleErr + QStringLiteral(". Number of sales is less than 1."));
    double sold = 0;
    for (const Sale &s : sales)
        sold += s.qty;
    const double remainder = amount(lot.qty) - sold;
    if (Utils::lessThanZero(remainder))
        return refusal(saleErr + QStringLiteral(". Total qty sold exceeds the lot qty."));

    // The parts' numbers, checked before anything changes.
    const int nbParts = int(sales.size()) + (Utils::greaterThanZero(remainder) ? 1 : 0);
    QStringList numbers{lot.lotNo};
    for (int i = 1; i < nbParts; ++i) {
        const QString no = nextSequenceNo(numbers.last());
        RingScript::LotState existing;
        if (no.isEmpty())
            return refusal(saleErr + QStringLiteral(". No available Sequence number for new lot number."));
        if (ring->lotState(no, existing))
            return refusal(saleErr +
                           QStringLiteral(". Lot already exist for next available Sequence number."));
        numbers.append(no);
    }
    const QString status =
        c == Opcodes::lotSold2QtyChoice ? QStringLiteral("(SOLD)") : QStringLiteral("SOLD");
    const QString price = lot.highBid;
    const RingScript::LotState original = lot;
    QList<std::pair<QString, double>> purchases;
    for (int i = 0; i < nbParts; ++i) {
        const bool isSale = i < sales.size();
        RingScript::LotState part = original;
        part.lotNo = numbers.at(i);
        part.html = Utils::trim(part.lotNo) + QStringLiteral("___.htm");
        if (i > 0) {
            part.bids.clear();
            part.offers.clear();
        }
        LotChoice pc;
        if (isSale) {
            const Sale &s = sales.at(i);
            part.qty = number(s.qty);
            part.highBidder = s.buyer;
            part.status = status;
            if (i == 0 && !part.bids.isEmpty())
                part.bids.first().bidder = s.buyer;
            else if (i > 0)
                part.bids = {RingScript::Bid{s.buyer, price}};
            purchases.append({s.buyer, s.qty});
        } else {
            part.qty = number(remainder);
            part.asking = price;
            part.highBid = QStringLiteral("0.0");
            part.highBidder.clear();
            part.status.clear();
            pc.qtyChoice = QStringLiteral("yes");
            pc.qtyChoiceMin = was.qtyChoiceMin;
            if (!(pc.qtyChoiceMin < remainder)) {
                pc.qtyChoiceMin = 1;
                if (!(remainder > 1))
                    pc.qtyChoice = QStringLiteral("no");
            }
        }
        if (i == 0)
            ring->editLot(part.lotNo, [&](RingScript::LotState &l) { l = part; });
        else
            ring->insertLotAfter(numbers.at(i - 1), part);
        choices.insert(part.lotNo.toUpper(), pc);
    }
    ring->setCurrentLot(numbers.at(Utils::greaterThanZero(remainder) ? nbParts - 1 : 0));
    const QString totals = addPurchases(purchases, amount(price));
    steps.clear();
    QStringList entries;
    for (const Sale &s : std::as_const(asked))
        entries.append(s.buyer + DL2 + number(s.qty));
    return {code(c) + lot.lotNo + DL + price + DL + was.qtyWinner + DL + Utils::trim(f.value(3)) + DL +
            Utils::decimal(std::max(0, ring->currentIndex())) + DL + totals + DL + entries.join(DL) + DL +
            suffix};
}

QStringList ChoiceScript::undoWinner(char16_t c, const QStringList &f)
{
    // lot | high bid | winner | auctioneer | password | N or Y: the sale to the winner will not be made
    const QString lotNo = Utils::trim(f.value(0));
    if (!Utils::sameText(Utils::trim(f.value(3)), auctioneer) ||
        (auctioneerPassword && f.value(4) != *auctioneerPassword))
        return {};
    if (c == Opcodes::undoSaleChoiceLot) {
        Group g;
        if (!choiceGroup(lotNo, g) ||
            !Utils::sameText(lotChoice(g.lots.first()).grWinner, Utils::trim(f.value(2))))
            return {};
        clearChoiceWinner(g);
    } else {
        RingScript::LotState lot;
        if (!ring->lotState(lotNo, lot))
            return {};
        LotChoice &lc = lotChoice(lot.lotNo);
        if (lc.qtyWinner.isEmpty() || !Utils::sameText(lc.qtyWinner, Utils::trim(f.value(2))))
            return {};
        lc.qtyWinner.clear();
        lc.qtyAuctioneer.clear();
        lc.winnerQty = 0;
    }
    steps.clear();
    // No message says that a winner is undone: the console gets the Auction State again.
    ++statesResentCount;
    return {};
}

// ---- played ----

QStringList ChoiceScript::played(const QStringList &frames)
{
    if (frames.isEmpty())
        return frames;
    sentLog += frames;
    if (sender)
        sender(frames);
    return frames;
}

QStringList ChoiceScript::winnerChooses(const QString &headLotNo, const QStringList &lots)
{
    std::lock_guard lock(mutex);
    if (!ring || !groups)
        return {};
    return played(winnerChoosesLocked(headLotNo, lots));
}

QStringList ChoiceScript::winnerChoosesLocked(const QString &headLotNo, const QStringList &lots)
{
    Group g;
    RingScript::LotState head;
    if (!choiceGroup(headLotNo, g) || !ring->lotState(g.lots.first(), head) || !head.status.isEmpty())
        return {};
    const QString winner = lotChoice(head.lotNo).grWinner;
    if (winner.isEmpty())
        return {};
    QStringList chosen;
    for (const QString &no : lots) {
        const qsizetype at = indexIn(g.lots, Utils::trim(no));
        if (at < 0 || indexIn(chosen, no) >= 0)
            return {};
        chosen.append(g.lots.at(at));
    }
    if (chosen.size() < g.minimum || chosen.size() > g.lots.size())
        return {};
    for (const QString &no : std::as_const(g.lots))
        lotChoice(no).selectedInChoices = indexIn(chosen, no) >= 0;
    steps.removeIf([](const Step &s) { return s.kind == Step::Choose; });
    return {code(Opcodes::setWinnerChoices) + head.lotNo + DL + head.highBid + DL + winner + DL +
            chosen.join(DL2) + DL};
}

QStringList ChoiceScript::winnerChoosesQty(const QString &lotNo, double qty)
{
    std::lock_guard lock(mutex);
    if (!ring || !groups)
        return {};
    return played(winnerChoosesQtyLocked(lotNo, qty, false));
}

QStringList ChoiceScript::winnerChoosesQtyLocked(const QString &lotNo, double qty, bool refuseAloud)
{
    const auto refuse = [&](const QString &text) { return refuseAloud ? refusal(text) : QStringList{}; };
    RingScript::LotState lot;
    if (!ring->lotState(lotNo, lot))
        return {};
    LotChoice &c = lotChoice(lot.lotNo);
    if (!isQtyChoiceLot(lot.lotNo) || c.qtyWinner.isEmpty() || !lot.status.isEmpty())
        return refuse(
            QStringLiteral("Cannot specify desired qty, this lot is not a Qty Choice Lot with a Winner."));
    if (!Utils::greaterThanZero(qty) || Utils::greater(qty, amount(lot.qty)))
        return refuse(
            QStringLiteral("Assigning selected qty to Qty Choice Lot ") + lot.lotNo +
            QStringLiteral(" was cancelled.\nSpecified qty is less or equal 0 or is greater than the lot "
                           "total qty."));
    c.winnerQty = qty;
    steps.removeIf([](const Step &s) { return s.kind == Step::Choose; });
    return {code(Opcodes::setQtyChoiceWinnerQty) + lot.lotNo + DL + number(qty) + DL};
}

QStringList ChoiceScript::internetInterest(const QString &bidder, const QString &qty, const QString &lotNo)
{
    std::lock_guard lock(mutex);
    if (!ring || !groups)
        return {};
    return played(interestLocked(bidder, qty, lotNo.isEmpty() ? ring->currentLot() : lotNo));
}

QStringList ChoiceScript::interestLocked(const QString &bidder, const QString &qty, const QString &lotNo)
{
    if (Utils::trim(bidder).isEmpty() || bidder.contains(DL) || qty.contains(DL))
        return {};
    Group g;
    RingScript::LotState lot;
    if (!ring->lotState(lotNo, lot) || !lot.status.isEmpty())
        return {};
    const bool hasWinner = choiceGroup(lot.lotNo, g)
                               ? !lotChoice(lot.lotNo).grWinner.isEmpty()
                               : isQtyChoiceLot(lot.lotNo) && !lotChoice(lot.lotNo).qtyWinner.isEmpty();
    if (!hasWinner)
        return {};
    return {code(Opcodes::buyerSelectedQty) + lot.lotNo + DL + bidder + DL + qty + DL};
}

void ChoiceScript::queuePlay(const QString &lotNo, const QString &winner)
{
    playLot = lotNo;
    steps.clear();
    QStringList others;
    for (const QString &name : ring->loggedInBidders())
        if (!Utils::sameText(name, winner) && registered(name))
            others.append(name);
    if (multiBuyers && !others.isEmpty())
        steps.append(Step{Step::Interest, others.at(0)});
    if (registered(winner))
        steps.append(Step{Step::Choose, winner});
    if (multiBuyers && others.size() > 1)
        steps.append(Step{Step::Interest, others.at(1)});
}

QStringList ChoiceScript::playNext(quint32 choice)
{
    std::lock_guard lock(mutex);
    if (!ring || !groups || steps.isEmpty() || !Utils::sameText(playLot, ring->currentLot()))
        return {};
    const Step step = steps.takeFirst();
    RingScript::LotState lot;
    if (!ring->lotState(playLot, lot))
        return {};
    Group g;
    const bool isChoice = choiceGroup(playLot, g);
    if (step.kind == Step::Interest) {
        if (isChoice) {
            const int most = std::max(1, int(g.lots.size()) - 1);
            return played(
                interestLocked(step.bidder, Utils::decimal(1 + int(choice % quint32(most))), playLot));
        }
        const int most = std::max(1, int(amount(lot.qty) / 2));
        return played(interestLocked(step.bidder, number(1 + int(choice % quint32(most))), playLot));
    }
    if (isChoice) {
        // The winner takes the minimum or one more, starting anywhere in the group.
        const int n = int(g.lots.size());
        const int k = std::min(n, g.minimum + int(choice % 2));
        QStringList lots;
        for (int i = 0; i < k; ++i)
            lots.append(g.lots.at((int(choice % quint32(n)) + i) % n));
        return played(winnerChoosesLocked(playLot, lots));
    }
    const double total = amount(lot.qty);
    const double least = std::ceil(lotChoice(playLot).qtyChoiceMin);
    const double qty =
        std::min(total, least + double(choice % quint32(std::max(1.0, total / 2 - least + 1))));
    return played(winnerChoosesQtyLocked(playLot, qty, false));
}

// ---- records ----

QStringList ChoiceScript::requests() const
{
    std::lock_guard lock(mutex);
    return requestLog;
}

QStringList ChoiceScript::sent() const
{
    std::lock_guard lock(mutex);
    return sentLog;
}

int ChoiceScript::statesResent() const
{
    std::lock_guard lock(mutex);
    return statesResentCount;
}

QString ChoiceScript::waitForRequest(const std::function<bool(const QString &)> &pred,
                                     std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    QString found;
    changed.wait_for(lock, timeout, [&] {
        for (const QString &r : requestLog)
            if (pred(r)) {
                found = r;
                return true;
            }
        return false;
    });
    return found;
}

QString ChoiceScript::waitForRequestStartingWith(const QString &prefix,
                                                 std::chrono::milliseconds timeout) const
{
    return waitForRequest([&](const QString &r) { return r.startsWith(prefix); }, timeout);
}

bool ChoiceScript::allowMultiBuyers() const
{
    std::lock_guard lock(mutex);
    return multiBuyers;
}

bool ChoiceScript::hasWinner(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    const LotChoice c = choices.value(Utils::trim(lotNo).toUpper());
    return !c.grWinner.isEmpty() || !c.qtyWinner.isEmpty();
}

QString ChoiceScript::choiceWinner(const QString &headLotNo) const
{
    std::lock_guard lock(mutex);
    return choices.value(Utils::trim(headLotNo).toUpper()).grWinner;
}

QStringList ChoiceScript::winnerChoice(const QString &headLotNo) const
{
    std::lock_guard lock(mutex);
    Group g;
    if (!groups || !choiceGroup(headLotNo, g))
        return {};
    QStringList chosen;
    for (const QString &no : std::as_const(g.lots))
        if (choices.value(no.toUpper()).selectedInChoices)
            chosen.append(no);
    return chosen;
}

QString ChoiceScript::qtyChoiceWinner(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    return choices.value(Utils::trim(lotNo).toUpper()).qtyWinner;
}

double ChoiceScript::winnerQty(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    return choices.value(Utils::trim(lotNo).toUpper()).winnerQty;
}

bool ChoiceScript::isQtyChoice(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    return choices.value(Utils::trim(lotNo).toUpper()).qtyChoice == QLatin1String("yes");
}

double ChoiceScript::qtyChoiceMin(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    return choices.value(Utils::trim(lotNo).toUpper()).qtyChoiceMin;
}
