#include "PanelGroups.h"
#include "Look.h"

#include "BidderData.h"
#include "GroupsHost.h"
#include "ListM.h"
#include "Opcodes.h"
#include "TimedAuctionSettings.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(c.isValid());
}

// A lot that may go into a new group: open, in no group, not split by a quantity-choice winner.
bool isFree(const Lot &lot)
{
    return lot.status.isEmpty() && lot.grLotNo.isEmpty() && lot.grNbLots <= 0 && !lot.isQtyChoiceWithWinner();
}

bool isSold(const Lot &lot)
{
    return Utils::sameText(lot.status, QStringLiteral("SOLD")) ||
           Utils::sameText(lot.status, QStringLiteral("(SOLD)"));
}

const QColor green(0, 255, 0);
const QColor orange(255, 200, 0);
const QColor red(255, 0, 0);

} // namespace

PanelGroups::PanelGroups(QWidget *parent, GroupsHost &hostRef, int x, int y, int width, int height)
    : QWidget(parent), showHowMany(hostRef.groupNbLotsToShow()), host(hostRef), font12(Look::arial(12)),
      font10(Look::arial(10)), font12B(Look::arial(12, true))
{
    setGeometry(x, y, width, height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host.colorMainBG());
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(font12);
    const int inner = width - 20;

    auto label = [this](const QString &text, int lx, int ly, int w, int h,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(lx, ly, w, h);
        l->setAlignment(align);
        l->setFont(font12);
        return l;
    };
    auto button = [this](const QString &text, int bx, int by, int w, int h) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(bx, by, w, h);
        b->setFont(font12);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        return b;
    };
    auto field = [this](int fx, int fy, int w, int h) {
        auto *f = new QLineEdit(this);
        f->setGeometry(fx, fy, w, h);
        f->setFont(font12);
        connect(f, &QLineEdit::returnPressed, this, [this, f] { action(f); });
        return f;
    };
    // clicked, not toggled: a state set by the program is not the auctioneer's action.
    auto radio = [this](QButtonGroup *group, const QString &text, int rx, int ry, int w) {
        auto *r = new QRadioButton(text, this);
        r->setGeometry(rx, ry, w, 18);
        r->setFont(font10);
        r->setFocusPolicy(Qt::NoFocus);
        group->addButton(r);
        connect(r, &QRadioButton::clicked, this, [this, r] { action(r); });
        return r;
    };
    auto checkBox = [this](const QString &text, int cx, int cy, int w) {
        auto *c = new QCheckBox(text, this);
        c->setGeometry(cx, cy, w, 20);
        c->setFont(font12);
        c->setFocusPolicy(Qt::NoFocus);
        connect(c, &QCheckBox::clicked, this, [this, c] { action(c); });
        return c;
    };

    // Where the listing starts and how long it is.
    lblFromLot = label(QStringLiteral("From Lot"), 10, 4, 58, 20);
    tfFromLot = field(70, 4, 80, 20);
    lblShow = label(QStringLiteral("show"), 156, 4, 34, 20);
    tfShowHowMany = field(192, 4, 40, 20);
    lblShowHowMany = label(Utils::decimal(showHowMany) + QStringLiteral(" lots"), 236, 4, 72, 20);
    btShowCurrentGroup = button(QStringLiteral("Show Current Group"), 314, 4, width - 324, 20);

    // The lots: five rows in the window's fixed-width font, any number selected.
    lblListTitle = label(QString(), 10, 28, inner, 18);
    liLots = new ListM(5, true, this, false);
    liLots->setFont(host.listFont());
    liLots->setGeometry(10, 48, inner, 94);
    connect(liLots, &ListM::listEvent, this, [this](QWidget *, int id, int row) { listClicked(id, row); });

    // The winner's choice.
    btSelectAll = button(QStringLiteral("Select All"), 10, 146, 84, 20);
    btDeselectAll = button(QStringLiteral("Deselect All"), 98, 146, 94, 20);
    lblSelectFirst = label(QStringLiteral("Select first"), 198, 146, 66, 20);
    tfHowManyLots = field(266, 146, 40, 20);
    btRecallBidderSelection = button(QStringLiteral("Recall Bidder Selection"), 312, 146, width - 322, 20);
    btRecallBidderSelection->setFont(font10);
    lblTheChoicesResult = label(QString(), 10, 170, inner, 20);
    lblTheChoicesResult->setFont(font12B);
    frameLines.append(194);

    // How the group is charged.
    lblGrPriceEach = label(txtForcePriceEachLot, 10, 198, inner, 18);
    auto *grPriceEach = new QButtonGroup(this);
    cbxGrPriceEachYes = radio(
        grPriceEach,
        QStringLiteral("Yes (Bidder is charged N times the winning bid, N depends on the setting below)"), 20,
        216, inner - 10);
    cbxGrPriceEachNo = radio(grPriceEach, QStringLiteral("No (Bidder is charged One time the winning bid)"),
                             20, 234, inner - 10);
    cbxGrPriceEachYes->setChecked(true);
    lblForcePriceEach = label(txtForcePriceEachItem, 10, 256, inner, 18);
    auto *forcePriceEach = new QButtonGroup(this);
    cbxForcePriceEachYes =
        radio(forcePriceEach,
              QStringLiteral(
                  "Yes (Bidder is charged the sum of the individual lot quantities times the winning bid)"),
              20, 274, inner - 10);
    cbxForcePriceEachNo = radio(
        forcePriceEach, QStringLiteral("No (Bidder is charged the number of lots times the winning bid)"), 20,
        292, inner - 10);
    cbxForcePriceEachNo->setChecked(true);

    // Choice lots.
    cbxChoices = checkBox(QStringLiteral("Choices"), 10, 314, 80);
    cbxInNumericOrder = checkBox(QStringLiteral("In Numeric Order"), 92, 314, 135);
    lblMinimumOf = label(QStringLiteral("Minimum of"), 232, 314, 72, 20);
    tfGrMinNbLotsToSelect = field(306, 314, 40, 20);
    lblGrMinNbLotsToSelect = label(QStringLiteral("1 Lot(s)"), 350, 314, width - 360, 20);
    frameLines.append(340);

    // Saving and selling.
    btSend2Ring = button(QStringLiteral("Save and SEND TO RING"), 10, 346, 170, 24);
    btSave2Server = button(QStringLiteral("Save"), 186, 346, 70, 24);
    btUndoGroup = button(QStringLiteral("Undo Group"), 262, 346, 100, 24);
    btSendMessWithNeedResponse = button(QStringLiteral("Send message"), 368, 346, width - 378, 24);
    frameLines.append(378);

    // Memorized groups and sets.
    btMemorizeGroup = button(QStringLiteral("Memorize Group"), 10, 386, 150, 22);
    btRecallGroupOrSet = button(QStringLiteral("Select in list below"), 10, 416, inner / 2 - 3, 22);
    btUnMemorizeGroup = button(QStringLiteral(" "), 10 + inner / 2 + 3, 416, inner / 2 - 3, 22);
    btRecallGroupOrSet->setEnabled(false);
    btUnMemorizeGroup->setEnabled(false);
    cbGroupOrSet = new QComboBox(this);
    cbGroupOrSet->setGeometry(10, yPosGroupOrSetList, inner, 22);
    cbGroupOrSet->setFont(font12);
    {
        QPalette p = cbGroupOrSet->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Button, Qt::white);
        cbGroupOrSet->setPalette(p);
    }
    cbGroupOrSet->hide();
    // activated: only the auctioneer's choice, never a change made by the program.
    connect(cbGroupOrSet, &QComboBox::activated, this, [this](int) { action(cbGroupOrSet); });

    clearDisplay();
    for (QPushButton *b : {btSend2Ring, btSave2Server, btUndoGroup, btMemorizeGroup})
        b->setEnabled(false);
    showSelectionControls(false);
    btShowCurrentGroup->hide();
}

PanelGroups::~PanelGroups() = default;

// ---------------------------------------------------------------------------------------------
// Rows

QString PanelGroups::buildListItem(const Lot &lot)
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString number = Utils::shrinkLotNo(lot.lotNo);
    QString row =
        QStringLiteral(" ") + (number.size() > 10 ? number.left(10) : number.rightJustified(10, u' '));
    if (lot.hasOffer()) {
        if (const Lot::OfferPtr best = const_cast<Lot &>(lot).getMaxAdjustedOffer()) {
            row += QStringLiteral(" *") +
                   Utils::removeZeroFraction(Utils::splitDouble(best->adjustedAmount)) + QStringLiteral("*");
            if (const Data::BidderPtr b = d.getBidderData(best->bidderName);
                b && !Utils::trim(b->paddleNumber).isEmpty())
                row += Utils::trim(b->paddleNumber) + QStringLiteral("*");
        }
    }
    row += QStringLiteral(" ");
    const double qty = Utils::getdouble(lot.qty);
    if (lot.isQtyChoiceOneLot())
        row += QStringLiteral("[Qty Choice: ") + Utils::splitDoubleNZ(qty) + QStringLiteral("] ");
    else if (Utils::different(qty, 1.0))
        row += QStringLiteral("[Qty: ") + Utils::splitDoubleNZ(qty) + QStringLiteral("] ");
    return row + lot.title;
}

void PanelGroups::fillRows(const QList<Data::LotPtr> &lots)
{
    liLots->clear();
    vtLotNoList.clear();
    for (const Data::LotPtr &lot : lots) {
        liLots->addItem(buildListItem(*lot));
        vtLotNoList.append(lot->lotNo);
    }
}

void PanelGroups::selectRows(int first, int last, bool on)
{
    for (int i = std::max(first, 0); i <= last && i < liLots->count(); ++i)
        on ? liLots->select(i) : liLots->deselect(i);
}

QList<int> PanelGroups::selectedRows() const
{
    return liLots->getSelectedIndexes();
}

bool PanelGroups::rowSelected(int row) const
{
    return selectedRows().contains(row);
}

Data::LotPtr PanelGroups::getLotHeadFromList()
{
    Data &d = host.data();
    auto lock = d.lock();
    return vtLotNoList.isEmpty() ? nullptr : d.getLot(vtLotNoList.first());
}

void PanelGroups::clearList()
{
    liLots->clear();
    vtLotNoList.clear();
    listedGroupHead.clear();
    whenListClickedSelectGroup = false;
}

// ---------------------------------------------------------------------------------------------
// Listing

void PanelGroups::initDisplay()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (isVisible() && !vtLotNoList.isEmpty())
        return;
    const Data::LotPtr current = d.getCurrentLot();
    if (current && current->isGroup()) {
        displayAndAffectGroup(current->grLotNo, SELECT_FROM_LOT_RECORD);
        return;
    }
    const QString selected = host.lotsTabSelectedLotNo();
    if (!selected.isEmpty() && d.getLot(selected))
        displayStartingAtLot(selected);
    else if (current)
        displayStartingAtLot(current->lotNo);
    else
        updateDisplay();
}

void PanelGroups::displayAndAffectGroup(const QString &headLotNo, int selectMode)
{
    Data &d = host.data();
    auto lock = d.lock();
    const QList<Data::LotPtr> lots = d.getGroupLots(headLotNo);
    fillRows(lots);
    whenListClickedSelectGroup = false;
    listedGroupHead = lots.isEmpty() ? QString() : lots.first()->lotNo;
    choicesFrom = Choices::Auctioneer;
    if (lots.isEmpty()) {
        updateDisplay();
        return;
    }
    const Lot &head = *lots.first();
    if (selectMode > 0) {
        selectRows(0, selectMode - 1, true);
    } else if (selectMode == SELECT_ALL) {
        selectRows(0, int(lots.size()) - 1, true);
    } else if (selectMode == SELECT_FROM_LOT_RECORD) {
        if (head.isChoiceLotWithWinner()) {
            for (int i = 0; i < lots.size(); ++i)
                if (lots.at(i)->grThisLotSelectedInChoices)
                    liLots->select(i);
            if (d.isInternetBidder(head.grWinnerOfThisChoiceLot))
                choicesFrom = Choices::Bidder;
        } else {
            selectRows(0, int(lots.size()) - 1, true);
        }
    }
    tfHowManyLots->clear();
    loadOptionsFromRecord(head);
    updateDisplay();
}

void PanelGroups::displayAvailableLots(const QString &fromLotNo)
{
    Data &d = host.data();
    auto lock = d.lock();
    const int from = d.getIndexForLot(fromLotNo);
    if (!d.inRange(from)) {
        pop(QStringLiteral("LInvalid lot number: ") + fromLotNo);
        return;
    }
    QList<Data::LotPtr> lots;
    for (qsizetype i = from; i < d.vtLots.size() && lots.size() < showHowMany; ++i)
        if (isFree(*d.vtLots.at(i)))
            lots.append(d.vtLots.at(i));
    fillRows(lots);
    listedGroupHead.clear();
    choicesFrom = Choices::Auctioneer;
    if (!lots.isEmpty())
        liLots->select(0);
    loadOptionsForNewGroup();
    updateDisplay();
    whenListClickedSelectGroup = true;
}

void PanelGroups::displayStartingAtLot(const QString &lotNo)
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr lot = d.getLot(lotNo);
    if (!lot) {
        pop(QStringLiteral("LInvalid lot number: ") + lotNo);
        return;
    }
    if (lot->isGroup())
        displayAndAffectGroup(lot->grLotNo, SELECT_FROM_LOT_RECORD);
    else
        displayAvailableLots(lot->lotNo);
}

void PanelGroups::updateListItemForLot(const Lot &lot)
{
    Data &d = host.data();
    auto lock = d.lock();
    for (int row = 0; row < vtLotNoList.size(); ++row) {
        if (!Utils::sameText(vtLotNoList.at(row), lot.lotNo))
            continue;
        const bool selected = rowSelected(row);
        liLots->replaceItem(buildListItem(lot), row);
        if (selected)
            liLots->select(row);
    }
}

void PanelGroups::refreshListedRows()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (vtLotNoList.isEmpty()) {
        updateDisplay();
        return;
    }
    const QString first = vtLotNoList.first();
    bool matches = true;
    if (!listedGroupHead.isEmpty()) {
        QStringList now;
        for (const Data::LotPtr &lot : d.getGroupLots(listedGroupHead))
            now.append(lot->lotNo.toUpper());
        QStringList listed;
        for (const QString &no : std::as_const(vtLotNoList))
            listed.append(no.toUpper());
        matches = now == listed;
    } else {
        for (const QString &no : std::as_const(vtLotNoList)) {
            const Data::LotPtr lot = d.getLot(no);
            matches = matches && lot && lot->grLotNo.isEmpty() && lot->grNbLots <= 0;
        }
    }
    if (!matches) {
        // The list no longer shows what the model holds: listed again from where it started.
        if (!listedGroupHead.isEmpty() && d.getLot(listedGroupHead))
            displayStartingAtLot(listedGroupHead);
        else if (d.getLot(first))
            displayStartingAtLot(first);
        else {
            clearList();
            updateDisplay();
        }
        return;
    }
    for (const QString &no : std::as_const(vtLotNoList))
        if (const Data::LotPtr lot = d.getLot(no))
            updateListItemForLot(*lot);
    updateDisplay();
}

QString PanelGroups::updateListForThisAssignGroupOrSetAction(const QString &headLotNo)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.getLot(headLotNo))
        return QStringLiteral("Cannot find first lot (") + headLotNo + QStringLiteral(") of Group Or Set.");
    refreshListedRows();
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Titles, options and buttons

void PanelGroups::clearDisplay()
{
    lblListTitle->clear();
    cbxGrPriceEachNo->setChecked(true);
    cbxGrPriceEachYes->setEnabled(false);
    cbxGrPriceEachNo->setEnabled(false);
    lblForcePriceEach->clear();
    cbxForcePriceEachYes->hide();
    cbxForcePriceEachNo->hide();
    cbxChoices->setChecked(false);
    cbxChoices->show();
    cbxChoices->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxInNumericOrder, lblMinimumOf, tfGrMinNbLotsToSelect,
                                                       lblGrMinNbLotsToSelect})
        w->hide();
    lblTheChoicesResult->clear();
    setBackground(lblTheChoicesResult, QColor());
}

void PanelGroups::loadOptionsForNewGroup()
{
    cbxGrPriceEachYes->setChecked(true);
    cbxForcePriceEachYes->setChecked(true);
    cbxChoices->setChecked(false);
    cbxInNumericOrder->setChecked(false);
    tfGrMinNbLotsToSelect->clear();
    grMinNbLotsToSelect = 1;
    setMinimumLabel(1);
}

void PanelGroups::loadOptionsFromRecord(const Lot &head)
{
    const bool perLot = Utils::sameText(head.grIsPriceEach, QStringLiteral("yes"));
    (perLot ? cbxGrPriceEachYes : cbxGrPriceEachNo)->setChecked(true);
    (Utils::sameText(head.isPriceEach, QStringLiteral("yes")) ? cbxForcePriceEachYes : cbxForcePriceEachNo)
        ->setChecked(true);
    cbxChoices->setChecked(!head.grChoiceLotType.isEmpty());
    cbxInNumericOrder->setChecked(Utils::sameText(head.grChoiceLotType, QStringLiteral("N")));
    tfGrMinNbLotsToSelect->clear();
    grMinNbLotsToSelect = head.grMinNbLotsToSelect;
    setMinimumLabel(head.grMinNbLotsToSelect);
}

void PanelGroups::setMinimumLabel(int n)
{
    lblGrMinNbLotsToSelect->setText(Utils::decimal(n) + QStringLiteral(" Lot(s)"));
}

void PanelGroups::setGrMinNbLotsToSelect(int n)
{
    grMinNbLotsToSelect = n;
    setMinimumLabel(n);
}

void PanelGroups::applyOptionVisibility(bool definedGroup)
{
    const bool perLot = cbxGrPriceEachYes->isChecked();
    lblGrPriceEach->setText(definedGroup ? txtPriceEachLotIs : txtForcePriceEachLot);
    if (perLot)
        lblForcePriceEach->setText(definedGroup ? txtPriceEachItemIs : txtForcePriceEachItem);
    else
        lblForcePriceEach->setText(definedGroup ? txtPriceEachItemIsNo : txtForcedToNo);
    cbxForcePriceEachYes->setVisible(perLot);
    cbxForcePriceEachNo->setVisible(perLot);
    cbxChoices->setVisible(perLot);
    if (!perLot)
        cbxChoices->setChecked(false);
    const bool choices = perLot && cbxChoices->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cbxInNumericOrder, lblMinimumOf, tfGrMinNbLotsToSelect,
                                                       lblGrMinNbLotsToSelect})
        w->setVisible(choices);
}

void PanelGroups::setOptionsEnabled(bool on)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbxGrPriceEachYes, cbxGrPriceEachNo, cbxForcePriceEachYes,
                                          cbxForcePriceEachNo, cbxChoices, cbxInNumericOrder})
        w->setEnabled(on);
}

void PanelGroups::setMinimumEnabled(bool on)
{
    tfGrMinNbLotsToSelect->setEnabled(on);
    lblMinimumOf->setEnabled(on);
    lblGrMinNbLotsToSelect->setEnabled(on);
}

void PanelGroups::showSelectionControls(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btSelectAll, btDeselectAll, lblSelectFirst,
                                                       tfHowManyLots, btRecallBidderSelection})
        w->setVisible(on);
}

void PanelGroups::updateDisplay()
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr current = d.getCurrentLot();
    const Data::LotPtr head = getLotHeadFromList();
    const bool definedGroup = head && head->isGroupHead();

    // 1. The current lot's group, when another list is shown.
    btShowCurrentGroup->setVisible(current && current->isGroup() &&
                                   !(definedGroup && Utils::sameText(head->lotNo, current->grLotNo)));
    showSelectionControls(false);

    // 2. Nothing listed.
    if (!head) {
        clearDisplay();
        for (QPushButton *b : {btSend2Ring, btSave2Server, btUndoGroup, btMemorizeGroup})
            b->setEnabled(false);
        return;
    }

    if (!definedGroup) {
        // 3. Free lots.
        if (vtLotNoList.size() >= 2) {
            lblListTitle->setText(
                QStringLiteral("Select the lots you want in your new group from the list below."));
            Look::setForeground(lblListTitle, Qt::blue);
            applyOptionVisibility(false);
            setOptionsEnabled(true);
            setMinimumEnabled(cbxChoices->isChecked());
            btSend2Ring->setText(QStringLiteral("Save and SEND TO RING"));
            setSend2RingState(nullptr);
            btSave2Server->setEnabled(true);
        } else {
            lblListTitle->setText(QStringLiteral("No lots starting at ") + head->lotNo +
                                  QStringLiteral(" are available to define a group."));
            Look::setForeground(lblListTitle, Qt::black);
            applyOptionVisibility(false);
            setOptionsEnabled(false);
            setMinimumEnabled(false);
            btSend2Ring->setEnabled(false);
            btSave2Server->setEnabled(false);
        }
        btUndoGroup->setEnabled(false);
        lblTheChoicesResult->clear();
        setBackground(lblTheChoicesResult, QColor());
        setMemorizeGroupButtonState();
        return;
    }

    // 4. A defined group.
    const int n = head->grNbLots;
    QString title = !isSold(*head) && !head->grChoiceLotType.isEmpty()
                        ? QStringLiteral("Choice of ") + Utils::decimal(n) + QStringLiteral(" lots: Up to ")
                        : QStringLiteral("Group of ") + Utils::decimal(n) + QStringLiteral(" lots: ");
    title += d.getGroupTotalQtyString(head->lotNo);
    if (!head->status.isEmpty())
        title += QStringLiteral("  ") + head->status;
    lblListTitle->setText(title);
    Look::setForeground(lblListTitle, Qt::black);
    applyOptionVisibility(true);
    const bool sellable = head->isGroupSellableOrIsChoiceNoWinner() && head->status.isEmpty();
    setOptionsEnabled(sellable);
    setMinimumEnabled(head->isChoiceLot() && !isSold(*head) && head->status.isEmpty());
    btUndoGroup->setEnabled(sellable);
    if (sellable) {
        checkIfNeedToSave();
    } else {
        btSave2Server->setEnabled(false);
        btSend2Ring->setText(QStringLiteral("SEND TO RING"));
        setSend2RingState(head.get());
    }
    setMemorizeGroupButtonState();
    if (head->isChoiceLotWithWinner()) {
        showSelectionControls(true);
        btRecallBidderSelection->setText(d.isInternetBidder(head->grWinnerOfThisChoiceLot)
                                             ? QStringLiteral("Recall Bidder Selection")
                                             : QStringLiteral("Recall Selection from Offers"));
        updateDisplayChoicesResult();
    } else {
        lblTheChoicesResult->clear();
        setBackground(lblTheChoicesResult, QColor());
    }
}

void PanelGroups::setMemorizeGroupButtonState()
{
    btMemorizeGroup->setEnabled(false);
    const Data::LotPtr head = getLotHeadFromList();
    if (head && !head->isGroupHead() && !isChoiceTicked() && vtLotNoList.size() >= 2)
        btMemorizeGroup->setEnabled(true);
}

bool PanelGroups::groupPropertiesChanged(const Lot &head) const
{
    if (priceEachLotField() != (Utils::sameText(head.grIsPriceEach, QStringLiteral("yes"))
                                    ? QStringLiteral("yes")
                                    : QStringLiteral("no")))
        return true;
    if (priceEachItemField() != (Utils::sameText(head.isPriceEach, QStringLiteral("yes"))
                                     ? QStringLiteral("yes")
                                     : QStringLiteral("no")))
        return true;
    if (isChoiceTicked() != !head.grChoiceLotType.isEmpty())
        return true;
    if (!isChoiceTicked())
        return false;
    return cbxInNumericOrder->isChecked() != Utils::sameText(head.grChoiceLotType, QStringLiteral("N")) ||
           grMinNbLotsToSelect != head.grMinNbLotsToSelect;
}

void PanelGroups::checkIfNeedToSave()
{
    const Data::LotPtr head = getLotHeadFromList();
    if (!head || !head->isGroupHead() || !head->isGroupSellableOrIsChoiceNoWinner())
        return;
    if (!groupPropertiesChanged(*head)) {
        btSave2Server->setEnabled(false);
        btSend2Ring->setText(QStringLiteral("SEND TO RING"));
    } else {
        btSend2Ring->setText(QStringLiteral("Save and SEND TO RING"));
        btSave2Server->setEnabled(true);
    }
    setSend2RingState(head.get());
}

void PanelGroups::setSend2RingState(const Lot *lot)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (d.currLotIdx == -2 || d.vtLots.isEmpty()) {
        btSend2Ring->setEnabled(false);
        return;
    }
    if (!lot || lot->status.isEmpty()) {
        const Data::LotPtr current = d.getCurrentLot();
        btSend2Ring->setEnabled(!(current && lot && Utils::sameText(current->lotNo, lot->lotNo)));
        return;
    }
    btSend2Ring->setEnabled(false);
}

void PanelGroups::setSendMessageButtonState()
{
    Data &d = host.data();
    auto lock = d.lock();
    btSendMessWithNeedResponse->setEnabled(!d.vtBidders.isEmpty() || d.nbRealAuctioneers() >= 2);
}

bool PanelGroups::isChoiceTicked() const
{
    return cbxGrPriceEachYes->isChecked() && cbxChoices->isChecked();
}

QString PanelGroups::priceEachLotField() const
{
    return cbxGrPriceEachYes->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
}

QString PanelGroups::priceEachItemField() const
{
    return cbxGrPriceEachYes->isChecked() && cbxForcePriceEachYes->isChecked() ? QStringLiteral("yes")
                                                                               : QStringLiteral("no");
}

QString PanelGroups::choiceTypeField() const
{
    if (!isChoiceTicked())
        return QString();
    return cbxInNumericOrder->isChecked() ? QStringLiteral("N") : QStringLiteral("S");
}

bool PanelGroups::currentSaleHasWinner() const
{
    const Data::LotPtr current = host.data().getCurrentLot();
    return current && current->status.isEmpty() &&
           (current->isChoiceLotWithWinner() || current->isQtyChoiceWithWinner());
}

// ---------------------------------------------------------------------------------------------
// Memorized groups and sets

void PanelGroups::replaceGroupOrSetList()
{
    const QString head = getHeadLotFromIndexInComboBox(cbGroupOrSet->currentIndex());
    keptGroupOrSetHead = head;
    const QSignalBlocker quiet(cbGroupOrSet);
    cbGroupOrSet->clear();
    htLotNoHeadToLineNo.clear();
    htLineNoToLotNoHead.clear();
}

void PanelGroups::populateGroupOrSetList()
{
    Data &d = host.data();
    auto lock = d.lock();
    QHash<QString, int> headToRow;
    QHash<int, QString> rowToHead;
    const QFontMetrics fm(cbGroupOrSet->font());
    const QStringList rows = d.getGroupOrSetList(headToRow, rowToHead, cbGroupOrSet->width() - 40,
                                                 [&fm](const QString &t) { return fm.horizontalAdvance(t); });
    const QSignalBlocker quiet(cbGroupOrSet);
    cbGroupOrSet->clear();
    htLotNoHeadToLineNo.clear();
    htLineNoToLotNoHead.clear();
    if (rows.isEmpty()) {
        cbGroupOrSet->addItem(QStringLiteral("Memorized Groups/Sets: NONE"));
    } else {
        cbGroupOrSet->addItem(QStringLiteral("Memorized Groups/Sets:"));
        cbGroupOrSet->addItems(rows);
        for (auto it = headToRow.cbegin(); it != headToRow.cend(); ++it)
            htLotNoHeadToLineNo.insert(it.key(), it.value() + 1);
        for (auto it = rowToHead.cbegin(); it != rowToHead.cend(); ++it)
            htLineNoToLotNoHead.insert(it.key() + 1, it.value());
    }
    const int kept = getIndexInComboBoxFromHeadLotNo(keptGroupOrSetHead);
    cbGroupOrSet->setCurrentIndex(kept > 0 ? kept : 0);
    keptGroupOrSetHead.clear();
    cbGroupOrSet->show();
    updateGroupOrSetButtons();
}

int PanelGroups::getIndexInComboBoxFromHeadLotNo(const QString &lotNo) const
{
    return htLotNoHeadToLineNo.value(lotNo.toUpper(), -1);
}

QString PanelGroups::getHeadLotFromIndexInComboBox(int index) const
{
    return htLineNoToLotNoHead.value(index);
}

void PanelGroups::selectLotInGroupOrSetComboBox(const QString &headLotNo)
{
    const int row = getIndexInComboBoxFromHeadLotNo(headLotNo);
    if (row >= 0) {
        const QSignalBlocker quiet(cbGroupOrSet);
        cbGroupOrSet->setCurrentIndex(row);
    }
    updateGroupOrSetButtons();
}

void PanelGroups::updateGroupOrSetButtons()
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString head = getHeadLotFromIndexInComboBox(cbGroupOrSet->currentIndex());
    if (head.isEmpty()) {
        btRecallGroupOrSet->setText(QStringLiteral("Select in list below"));
        btUnMemorizeGroup->setText(QStringLiteral(" "));
        btRecallGroupOrSet->setEnabled(false);
        btUnMemorizeGroup->setEnabled(false);
        return;
    }
    const Data::LotPtr lot = d.getLot(head);
    const QString type = lot ? lot->typeOfGroupOrSetFile : QString();
    const QString shown = Utils::trim(Utils::shrinkLotNo(head));
    if (Utils::sameText(type, QStringLiteral("C")) || Utils::sameText(type, QStringLiteral("G"))) {
        btRecallGroupOrSet->setText(QStringLiteral("Recall Group at lot ") + shown);
        btUnMemorizeGroup->setText(QStringLiteral("UnMemorize Group at lot ") + shown);
    } else if (Utils::sameText(type, QStringLiteral("S"))) {
        btRecallGroupOrSet->setText(QStringLiteral("Recall Set at lot ") + shown);
        btUnMemorizeGroup->setText(QStringLiteral("UnMemorize Set at lot ") + shown);
    } else {
        btRecallGroupOrSet->setText(QStringLiteral(" "));
        btUnMemorizeGroup->setText(QStringLiteral(" "));
        btRecallGroupOrSet->setEnabled(false);
        btUnMemorizeGroup->setEnabled(false);
        return;
    }
    btRecallGroupOrSet->setEnabled(true);
    btUnMemorizeGroup->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// The winner of a choice lot

QString PanelGroups::winnerText(const Lot &head) const
{
    const QString &winner = head.grWinnerOfThisChoiceLot;
    const Data::BidderPtr b = host.data().getBidderData(winner);
    if (b && !Utils::trim(b->paddleNumber).isEmpty())
        return winner + QStringLiteral(" (") + Utils::trim(b->paddleNumber) + QStringLiteral(") ");
    return winner;
}

void PanelGroups::updateDisplayChoicesResult()
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr head = getLotHeadFromList();
    if (!head || !head->isGroupHead() || !head->isChoiceLotWithWinner())
        return;
    const int count = int(selectedRows().size());
    const QString winner = winnerText(*head);
    QString text;
    QColor background;
    if (count == 0 && choicesFrom == Choices::Bidder) {
        text = winner + QStringLiteral(" is selecting");
        background = green;
    } else if (count == 0) {
        text = QStringLiteral("Select for ") + winner;
        background = green;
    } else {
        text = winner + QStringLiteral(" takes ") + Utils::decimal(count);
        if (choicesFrom == Choices::Auctioneer)
            text += QStringLiteral("   [You chose for the winner]");
        else if (choicesFrom == Choices::Offers)
            text += QStringLiteral("   [Selection made from winner's offers]");
        background = count == vtLotNoList.size() ? red : orange;
    }
    lblTheChoicesResult->setText(text);
    setBackground(lblTheChoicesResult, background);
    host.setRingChoicesText(text, background);
    host.winnerHasChosen(count);
}

void PanelGroups::updateDisplayChoicesResultIfIsNotBlank()
{
    if (!lblTheChoicesResult->text().isEmpty())
        updateDisplayChoicesResult();
}

void PanelGroups::saveListSelectionToChoiceLotRecords()
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr head = getLotHeadFromList();
    if (!head || !head->isGroupHead() || !head->isChoiceLotWithWinner() || !head->status.isEmpty())
        return;
    const QList<Data::LotPtr> lots = d.getGroupLots(head->lotNo);
    if (lots.size() != vtLotNoList.size())
        return;
    for (int i = 0; i < lots.size(); ++i)
        if (!Utils::sameText(lots.at(i)->lotNo, vtLotNoList.at(i)))
            return;
    const QList<int> selected = selectedRows();
    for (int i = 0; i < lots.size(); ++i)
        lots.at(i)->grThisLotSelectedInChoices = selected.contains(i);
}

int PanelGroups::getSelectedLotList(QString &buffer)
{
    Data &d = host.data();
    auto lock = d.lock();
    saveListSelectionToChoiceLotRecords();
    QStringList lots;
    for (int row : selectedRows())
        if (row < vtLotNoList.size())
            lots.append(vtLotNoList.at(row));
    buffer += lots.join(DL2);
    return int(lots.size());
}

void PanelGroups::selectLotsInListFromChoiceLotWinnerOffers(const QString &headLotNo)
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString prefix = QStringLiteral("LError selecting lots from offers in Groups panel: ");
    const Data::LotPtr head = d.getLot(headLotNo);
    if (!head) {
        pop(prefix + QStringLiteral("cannot find Group's head lot ") + headLotNo);
        return;
    }
    if (!head->isGroupHead() || !head->isChoiceLotWithWinner()) {
        pop(prefix + QStringLiteral("head lot ") + headLotNo +
            QStringLiteral(" is not a head lot or is not the head lot of a Choice Lot with winner."));
        return;
    }
    const double price = Utils::getdouble(head->highBid);
    if (Utils::lessOrEqualZero(price)) {
        pop(prefix + QStringLiteral("head lot ") + headLotNo +
            QStringLiteral(" has an invalid high bid amount = ") + head->highBid);
        return;
    }
    displayAndAffectGroup(head->lotNo, SELECT_NONE);
    for (int row = 0; row < vtLotNoList.size(); ++row) {
        const Data::LotPtr lot = d.getLot(vtLotNoList.at(row));
        if (!lot) {
            pop(prefix + QStringLiteral("cannot find lot ") + vtLotNoList.at(row));
            return;
        }
        // The lots the winner offered at least the price on.
        const Lot::OfferPtr offer = lot->getOffer(head->grWinnerOfThisChoiceLot);
        if (offer && Utils::greaterOrEqual(offer->amount, price))
            liLots->select(row);
    }
    choicesFrom = Choices::Offers;
    updateDisplayChoicesResult();
}

// ---------------------------------------------------------------------------------------------
// Actions

bool PanelGroups::action(QObject *target)
{
    Data &d = host.data();
    auto lock = d.lock();
    return action2(target);
}

bool PanelGroups::action2(QObject *target)
{
    if (target == tfFromLot)
        doFromLot();
    else if (target == tfShowHowMany)
        doShowHowMany();
    else if (target == btShowCurrentGroup)
        doShowCurrentGroup();
    else if (target == cbxGrPriceEachYes || target == cbxGrPriceEachNo)
        doPriceEachLot();
    else if (target == cbxForcePriceEachYes || target == cbxForcePriceEachNo || target == cbxInNumericOrder)
        doPriceEachItem();
    else if (target == cbxChoices)
        doChoices();
    else if (target == tfGrMinNbLotsToSelect)
        doMinimum();
    else if (target == btSave2Server)
        doSave(Save::Save);
    else if (target == btMemorizeGroup)
        doSave(Save::Memorize);
    else if (target == btSend2Ring)
        doSend2Ring();
    else if (target == btUndoGroup)
        doUndoGroup();
    else if (target == btSelectAll)
        doSelectAll(true);
    else if (target == btDeselectAll)
        doSelectAll(false);
    else if (target == tfHowManyLots)
        doSelectFirst();
    else if (target == btRecallBidderSelection)
        doRecallBidderSelection();
    else if (target == btRecallGroupOrSet)
        doRecallGroupOrSet();
    else if (target == btUnMemorizeGroup)
        doUnMemorizeGroup();
    else if (target == cbGroupOrSet)
        updateGroupOrSetButtons();
    else if (target == btSendMessWithNeedResponse)
        host.openMessageDialog();
    else
        return false;
    return true;
}

void PanelGroups::pop(const QString &text)
{
    host.popDialog(text);
}

bool PanelGroups::send(const QString &message)
{
    if (!Utils::isConvertibleToUTF(message)) {
        pop(QStringLiteral("LThe request is too long to be sent to the server."));
        return false;
    }
    return host.writeToServer(message);
}

void PanelGroups::listClicked(int id, int row)
{
    (void)row;
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr head = getLotHeadFromList();
    if (head && head->isGroupHead()) {
        // 1. A lot taken out of a group on sale: its best offer may become a bid on the group.
        if (!head->isChoiceLotWithWinner() && head->status.isEmpty())
            offerBidOnDeselect(*head);
        // 2. The lots of such a group cannot be deselected.
        if (!head->isChoiceLot() || head->isChoiceLotNoWinnerYet() || !head->status.isEmpty())
            selectRows(0, int(vtLotNoList.size()) - 1, true);
    }
    // 3. The first range selected after a listing takes in every row between its ends.
    const QList<int> selected = selectedRows();
    if (whenListClickedSelectGroup && id == ListM::LIST_SELECT && selected.size() >= 2) {
        selectRows(selected.first(), selected.last(), true);
        whenListClickedSelectGroup = false;
    } else if (head && head->isGroupHead() && head->isChoiceLotWithWinner()) {
        tfHowManyLots->clear();
        choicesFrom = Choices::Auctioneer;
        updateDisplayChoicesResult();
    }
}

void PanelGroups::offerBidOnDeselect(const Lot &head)
{
    Data &d = host.data();
    const QList<int> selected = selectedRows();
    int row = 0;
    while (row < vtLotNoList.size() && selected.contains(row))
        ++row;
    if (row >= vtLotNoList.size())
        return;
    const Data::LotPtr lot = d.getLot(vtLotNoList.at(row));
    const Lot::OfferPtr offer = lot ? lot->getMaxAdjustedOffer() : nullptr;
    if (!offer || Utils::sameText(offer->bidderName, head.highBidder))
        return;
    // Only an offer that reaches the group's asking becomes a bid, and only once the auctioneer agrees.
    const double asking = Utils::getdouble(head.asking);
    if (Utils::lessOrEqualZero(asking) || Utils::less(offer->adjustedAmount, asking))
        return;
    const QString amount = Utils::numberText(asking);
    QString request;
    if (Utils::notZero(Utils::getdouble(head.askingInc)))
        request = QChar(Opcodes::placeBidLeft) + head.lotNo + DL + amount + DL + offer->bidderName + DL;
    else
        request = QChar(Opcodes::placeBidLeft2) + head.lotNo + DL + amount + DL + offer->bidderName + DL +
                  Utils::numberText(2 * asking) + DL + amount + DL;
    if (!Utils::isConvertibleToUTF(request)) {
        pop(QStringLiteral("LThe request is too long to be sent to the server."));
        return;
    }
    host.askYesNo(QStringLiteral("Confirm"),
                  QStringLiteral("Place a bid of ") + Utils::splitDoubleNZ(asking) + QStringLiteral(" for ") +
                      offer->bidderName + QStringLiteral(" on the group starting at lot ") + head.lotNo +
                      QStringLiteral(" (offer of ") + Utils::splitDoubleNZ(offer->adjustedAmount) +
                      QStringLiteral(" on lot ") + lot->lotNo + QStringLiteral(") ?"),
                  QStringLiteral("placeBidLeft"), request);
}

void PanelGroups::doFromLot()
{
    Data &d = host.data();
    if (!Utils::trim(tfShowHowMany->text()).isEmpty() && !doShowHowMany())
        return;
    const QString text = Utils::trim(tfFromLot->text()).toUpper();
    if (text.isEmpty())
        return;
    const QString expanded = Utils::expandLotNo(text);
    tfFromLot->clear();
    const Data::LotPtr lot = d.getLot(expanded);
    if (!lot) {
        pop(QStringLiteral("LInvalid lot number: ") + expanded);
        return;
    }
    displayStartingAtLot(lot->lotNo);
}

bool PanelGroups::doShowHowMany()
{
    const QString text = Utils::trim(tfShowHowMany->text());
    const int n = Utils::getint(text);
    if (n < 2) {
        pop(QStringLiteral("LInvalid value: ") + text);
        return false;
    }
    tfShowHowMany->clear();
    showHowMany = n;
    lblShowHowMany->setText(Utils::decimal(n) + QStringLiteral(" lots"));
    if (!Utils::trim(tfFromLot->text()).isEmpty())
        doFromLot();
    return true;
}

void PanelGroups::doShowCurrentGroup()
{
    const Data::LotPtr current = host.data().getCurrentLot();
    if (current && current->isGroup())
        displayAndAffectGroup(current->grLotNo, SELECT_FROM_LOT_RECORD);
}

void PanelGroups::doPriceEachLot()
{
    const Data::LotPtr head = getLotHeadFromList();
    const bool definedGroup = head && head->isGroupHead();
    applyOptionVisibility(definedGroup);
    setMinimumEnabled(isChoiceTicked());
    setMemorizeGroupButtonState();
    if (definedGroup && head->isGroupSellableOrIsChoiceNoWinner())
        checkIfNeedToSave();
}

void PanelGroups::doPriceEachItem()
{
    setMemorizeGroupButtonState();
    const Data::LotPtr head = getLotHeadFromList();
    if (head && head->isGroupHead() && head->isGroupSellableOrIsChoiceNoWinner())
        checkIfNeedToSave();
}

void PanelGroups::doChoices()
{
    const Data &d = host.data();
    if (cbxChoices->isChecked() && d.timedAuctionSettings && d.timedAuctionSettings->isTimedAuction) {
        cbxChoices->setChecked(false);
        pop(QStringLiteral("LIn Timed Auction mode, you cannot define a Choice Lot."));
        return;
    }
    const Data::LotPtr head = getLotHeadFromList();
    applyOptionVisibility(head && head->isGroupHead());
    setMinimumEnabled(isChoiceTicked());
    doPriceEachItem();
}

void PanelGroups::doMinimum()
{
    const QString text = Utils::trim(tfGrMinNbLotsToSelect->text());
    const int n = Utils::getint(text);
    if (n < 1 || n > vtLotNoList.size()) {
        pop(QStringLiteral("LInvalid value: ") + text);
        tfGrMinNbLotsToSelect->setFocus();
        return;
    }
    tfGrMinNbLotsToSelect->clear();
    setGrMinNbLotsToSelect(n);
    const Data::LotPtr head = getLotHeadFromList();
    if (head && head->isGroupHead() && head->isChoiceLot())
        send(QChar(Opcodes::setGrMinNbLotsToSelect) + head->lotNo + DL + Utils::decimal(n) + DL);
    else if (head && head->isGroupHead())
        checkIfNeedToSave();
}

void PanelGroups::doSave(Save kind)
{
    Data &d = host.data();
    const QList<int> rows = selectedRows();
    // 1. At least two lots.
    if (rows.size() < 2) {
        pop(QStringLiteral("LYou must select at least 2 lots to define a group."));
        return;
    }
    // 2. Not while a winner holds the current sale open.
    if (kind == Save::SaveAndSend && currentSaleHasWinner()) {
        pop(QStringLiteral("LYou must first complete or Undo the current sale before saving this Group and "
                           "starting selling it."));
        return;
    }
    // 3. Each lot.
    const Data::LotPtr current = d.getCurrentLot();
    Data::LotPtr first;
    auto describe = [](const Lot &lot) {
        return lot.headLotNoGroupOrSet.isEmpty()
                   ? QStringLiteral("lot ") + lot.lotNo +
                         QStringLiteral(":\ndoes not belong to any memorized Group/Set")
                   : QStringLiteral("lot ") + lot.lotNo +
                         QStringLiteral(":\nbelongs to a memorized Group/Set starting at lot ") +
                         lot.headLotNoGroupOrSet;
    };
    QStringList lotNos;
    for (int k = 0; k < rows.size(); ++k) {
        const QString lotNo = rows.at(k) < vtLotNoList.size() ? vtLotNoList.at(rows.at(k)) : QString();
        if (k > 0 && current && Utils::sameText(current->lotNo, lotNo)) {
            pop(QStringLiteral("LLot ") + lotNo +
                QStringLiteral(
                    " is the current lot being auctioned, it cannot be part of a group unless it is "
                    "the head of the group."));
            return;
        }
        const Data::LotPtr lot = d.getLot(lotNo);
        if (!lot) {
            pop(QStringLiteral("LLot ") + lotNo + QStringLiteral(" does not exist."));
            return;
        }
        if (lot->isQtyChoiceWithWinner() && lot->status.isEmpty()) {
            pop(QStringLiteral("LLot ") + lotNo +
                QStringLiteral(
                    " cannot be part of a Group because it is currently being sold and has a Winner. "
                    "You must Undo the current sale before including this lot in the Group."));
            return;
        }
        if (kind == Save::Memorize && (!lot->typeOfGroupOrSetFile.isEmpty() ||
                                       !lot->headLotNoGroupOrSet.isEmpty() || lot->nbLotsGroupOrSet > 0)) {
            pop(QStringLiteral("LLot ") + lotNo +
                QStringLiteral(" already belong to a memorized Group or Set."));
            return;
        }
        if (!first) {
            first = lot;
        } else if (kind != Save::Memorize &&
                   !Utils::sameText(lot->headLotNoGroupOrSet, first->headLotNoGroupOrSet)) {
            pop(QStringLiteral("L") +
                QStringLiteral(
                    "When defining a Group or Choice lot, all lots must belong to the same memorized "
                    "Group/Set or none of the lots must belong to a memorized Group/Set.\n\n") +
                describe(*first) + QStringLiteral("\n\n") + QStringLiteral("while\n\n") + describe(*lot));
            return;
        }
        lotNos.append(lot->lotNo);
    }
    // 4. The choice options.
    int minimum = 1;
    if (isChoiceTicked()) {
        if (kind == Save::Memorize) {
            pop(QStringLiteral("LYou cannot make a Memorize Group on a Choice lot."));
            return;
        }
        const QString text = Utils::trim(tfGrMinNbLotsToSelect->text());
        if (!text.isEmpty()) {
            const int n = Utils::getint(text);
            if (n < 1 || n > rows.size()) {
                pop(QStringLiteral("LInvalid value for minimum number of lots to select: ") + text);
                tfGrMinNbLotsToSelect->setFocus();
                return;
            }
            tfGrMinNbLotsToSelect->clear();
            setGrMinNbLotsToSelect(n);
        }
        if (grMinNbLotsToSelect < 1 || grMinNbLotsToSelect > rows.size()) {
            tfGrMinNbLotsToSelect->clear();
            setGrMinNbLotsToSelect(1);
            pop(QStringLiteral("LMinimum number of lots to select by bidder is NOW SET TO 1"));
            return;
        }
        minimum = grMinNbLotsToSelect;
    }
    // 5. The definition.
    QString lots;
    for (const QString &no : std::as_const(lotNos))
        lots += no + DL2;
    const QString fields = (kind == Save::SaveAndSend ? QStringLiteral("7") : QStringLiteral("0")) + DL +
                           lots + DL + priceEachLotField() + DL + priceEachItemField() + DL +
                           choiceTypeField() + DL + Utils::decimal(minimum) + DL;
    send(QChar(kind == Save::Memorize ? Opcodes::memorizeGroup : Opcodes::defineLotGroup) + fields);
}

void PanelGroups::doSend2Ring()
{
    if (!btSend2Ring->text().startsWith(QLatin1String("SEND"))) {
        doSave(Save::SaveAndSend);
        return;
    }
    const Data::LotPtr head = getLotHeadFromList();
    if (!head) {
        pop(QStringLiteral("LCannot determine first lot of the group."));
        return;
    }
    if (currentSaleHasWinner()) {
        pop(QStringLiteral(
            "LYou must first complete or Undo the current sale before starting this new sale."));
        return;
    }
    send(QChar(Opcodes::startSellingOneLot) + head->lotNo);
}

void PanelGroups::doUndoGroup()
{
    const Data::LotPtr head = getLotHeadFromList();
    if (!head || !head->isGroupHead()) {
        pop(QStringLiteral("LCannot determine first lot of the group."));
        return;
    }
    send(QChar(Opcodes::undoLotGroup) + head->lotNo);
}

void PanelGroups::doSelectAll(bool all)
{
    const Data::LotPtr current = host.data().getCurrentLot();
    if (!current || !current->isGroup())
        return;
    const Data::LotPtr head = host.data().getLot(current->grLotNo);
    if (all || !head)
        displayAndAffectGroup(current->grLotNo, all ? SELECT_ALL : SELECT_NONE);
    else if (Utils::sameText(head->grChoiceLotType, QStringLiteral("N")))
        displayAndAffectGroup(head->lotNo, std::max(1, head->grMinNbLotsToSelect));
    else
        displayAndAffectGroup(head->lotNo, SELECT_NONE);
    updateDisplayChoicesResult();
}

void PanelGroups::doSelectFirst()
{
    const Data::LotPtr head = getLotHeadFromList();
    if (!head || !head->isGroupHead())
        return;
    const QString text = Utils::trim(tfHowManyLots->text());
    const int n = Utils::getint(text);
    const int minimum = head->grMinNbLotsToSelect;
    const int count = head->grNbLots;
    if (n < minimum || n > count || n < 1) {
        pop(QStringLiteral("LYou may choose from ") + Utils::decimal(minimum) + QStringLiteral(" to ") +
            Utils::decimal(count) + QStringLiteral(" Lot(s)."));
        return;
    }
    displayAndAffectGroup(head->lotNo, n);
    tfHowManyLots->clear();
}

void PanelGroups::doRecallBidderSelection()
{
    Data &d = host.data();
    const Data::LotPtr head = getLotHeadFromList();
    if (!head || !head->isGroupHead() || !head->isChoiceLotWithWinner())
        return;
    if (!d.isInternetBidder(head->grWinnerOfThisChoiceLot)) {
        selectLotsInListFromChoiceLotWinnerOffers(head->lotNo);
        return;
    }
    // The bidder's own choice as it came from the bidder.
    for (const Data::LotPtr &lot : d.getGroupLots(head->lotNo))
        lot->grThisLotSelectedInChoices = lot->originalBidderSelectState;
    displayAndAffectGroup(head->lotNo, SELECT_FROM_LOT_RECORD);
}

void PanelGroups::doRecallGroupOrSet()
{
    Data &d = host.data();
    const QString head = getHeadLotFromIndexInComboBox(cbGroupOrSet->currentIndex());
    if (head.isEmpty() || !d.getLot(head)) {
        pop(QStringLiteral("LNo Group Or Set selected in the list."));
        return;
    }
    if (currentSaleHasWinner()) {
        pop(QStringLiteral(
            "LYou must first complete or Undo the current sale before executing this Recall."));
        return;
    }
    const bool isSet = btRecallGroupOrSet->text().contains(QLatin1String("Set"));
    send(QChar(isSet ? Opcodes::recallSet : Opcodes::recallGroup) + head);
}

void PanelGroups::doUnMemorizeGroup()
{
    const QString head = getHeadLotFromIndexInComboBox(cbGroupOrSet->currentIndex());
    if (head.isEmpty() || !host.data().getLot(head)) {
        pop(QStringLiteral("LNo Group Or Set selected in the list."));
        return;
    }
    host.confirmUnMemorizeGroup(head);
}

// ---------------------------------------------------------------------------------------------
// Painting

void PanelGroups::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(Qt::gray, 2));
    for (int y : std::as_const(frameLines))
        p.drawLine(5, y, width() - 5, y);
}
