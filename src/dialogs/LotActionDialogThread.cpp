#include "LotActionDialogThread.h"
#include "Look.h"

#include "ConfirmLotActionThread.h"
#include "DialogHost.h"
#include "ListM.h"
#include "MBox.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int indent = 20;
constexpr int boxWidth = 700;
constexpr int boxHeight = 548;

} // namespace

int LotActionDialogThread::showHowMany = 25;

void LotActionDialogThread::start(DialogHost &h, const QString &startLotNo, const QString &title)
{
    QWidget *owner = h.dialogOwner();
    if (!owner)
        return;
    DialogHost *hp = &h;
    QPointer<QWidget> guard(owner);
    QMetaObject::invokeMethod(
        owner,
        [hp, guard, startLotNo, title] {
            if (!guard)
                return;
            (new LotActionDialogThread(*hp, startLotNo, title))->run();
        },
        Qt::QueuedConnection);
}

LotActionDialogThread::LotActionDialogThread(DialogHost &h, const QString &startLotNo, const QString &title)
    : QDialog(nullptr), host(&h), owner(h.dialogOwner()),
      font12(Look::pixelFont(QStringLiteral("Arial"), 12)),
      font8(Look::pixelFont(QStringLiteral("Arial"), 8)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12))
{
    // No owner: disabling the main window must leave this window usable; it goes with the window all the
    // same.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    setWindowTitle(title);
    setFont(font12);
    setGeometry(160, 20, boxWidth, boxHeight);
    setFixedSize(boxWidth, boxHeight);
    {
        Data &d = host->data();
        auto lock = d.lock();
        startLot = d.getLot(startLotNo);
    }

    auto label = [this](const QString &text, int x, int y, int w, int h) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(font12);
        l->setGeometry(x, y, w, h);
        return l;
    };
    auto button = [this](const QString &text, int x, int y, int w, int h) {
        auto *b = new QPushButton(text, this);
        b->setFont(font12);
        b->setGeometry(x, y, w, h);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        return b;
    };
    auto field = [this](int x, int y, int w, int h) {
        auto *f = new QLineEdit(this);
        f->setFont(font12);
        f->setGeometry(x, y, w, h);
        connect(f, &QLineEdit::returnPressed, this, [this, f] { action(f); });
        return f;
    };
    auto radio = [this](const QString &text, int x, int y, int w) {
        auto *r = new QRadioButton(text, this);
        r->setFont(font12);
        r->setGeometry(x, y, w, 20);
        cbxgActions->addButton(r);
        return r;
    };

    lblFromLot = label(QStringLiteral("From Lot"), indent, 16, 60, 20);
    tfFromLot = field(indent + 62, 16, 100, 20);
    lblShow = label(QStringLiteral("show"), indent + 172, 16, 36, 20);
    tfShowHowMany = field(indent + 210, 16, 50, 20);
    tfShowHowMany->setText(Utils::decimal(showHowMany));
    lblLots = label(QStringLiteral(" lots"), indent + 262, 16, 40, 20);
    if (startLot)
        tfFromLot->setText(Utils::trim(Utils::shrinkLotNo(startLot->lotNo)));

    liLots = new ListM(10, true, this, true);
    liLots->setFont(fontCourier12);
    liLots->setGeometry(indent, 44, boxWidth - 2 * indent, 180);
    connect(liLots, &ListM::listEvent, this, [this](QWidget *source, int, int) { action(source); });
    btSelectAll = button(QStringLiteral("Select All"), indent, 228, 100, 20);
    btDeselectAll = button(QStringLiteral("Deselect All"), indent + 104, 228, 100, 20);
    lblTotShownAndSelected = label(QString(), indent + 210, 228, boxWidth - 2 * indent - 210, 20);
    lblTotShownAndSelected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cbxApplyToAllLots = new QCheckBox(QStringLiteral("Apply action to all lots in this auction"), this);
    cbxApplyToAllLots->setFont(font12);
    cbxApplyToAllLots->setGeometry(indent, 256, 400, 20);
    connect(cbxApplyToAllLots, &QCheckBox::clicked, this, [this] { action(cbxApplyToAllLots); });
    lblInfo1 = label(QString(), indent, 280, boxWidth - 2 * indent, 20);

    cbxgActions = new QButtonGroup(this);
    cbxDelete = radio(QStringLiteral("Delete lot(s) and associated bids and offers"), indent + 10, 306, 420);
    cbxDeleteBids = radio(QStringLiteral("Delete bids"), indent + 10, 326, 420);
    cbxDeleteOffers = radio(QStringLiteral("Delete offers"), indent + 10, 346, 420);
    cbxDeleteBidsAndOffers = radio(QStringLiteral("Delete bids and offers"), indent + 10, 366, 420);
    lblSetLotStatus = label(QStringLiteral("Change lot status to:"), indent + 10, 390, 200, 20);
    cbxStatus1 = radio(QStringLiteral("PASS"), indent + 30, 410, 400);
    cbxStatus2 = radio(QStringLiteral("REM"), indent + 30, 430, 400);
    cbxStatus3 = radio(QStringLiteral("Blank, i.e. make sellable"), indent + 30, 450, 400);
    cbxStatus4 = radio(QStringLiteral("Unconditional sale when sale is conditional"), indent + 30, 470, 400);

    btNotes = button(QStringLiteral("NOTES"), indent, 506, 80, 22);
    okButton = button(QStringLiteral("OK"), boxWidth / 2 - 90, 506, 80, 22);
    cancelButton = button(QStringLiteral("Cancel"), boxWidth / 2 + 10, 506, 80, 22);

    updateLblInfo1();
    fillLotList();
}

void LotActionDialogThread::run()
{
    DialogHost *h = liveHost();
    if (!h) {
        deleteLater();
        return;
    }
    chosenButton = BNONE;
    h->setWindowEnabled(false);
    show();
}

// ---- listing ---------------------------------------------------------------------------------------

QString LotActionDialogThread::buildListItem(const Lot &lot) const
{
    Data &d = host->data();
    auto lock = d.lock();
    QString prefix = QStringLiteral("   ");
    QString status = lot.status;
    if (lot.grNbLots > 0 && !lot.grLotNo.isEmpty()) {
        if (Utils::sameText(lot.grLotNo, lot.lotNo)) {
            prefix = QStringLiteral("G* ");
        } else {
            prefix = QStringLiteral("G  ");
            if (const Data::LotPtr head = d.getLot(lot.grLotNo))
                status = head->status;
        }
    }
    const QString number = Utils::shrinkLotNo(lot.lotNo);
    return prefix + status.leftJustified(6, u' ', true) + u' ' +
           (number.size() > 10 ? number.left(10) : number.rightJustified(10, u' ')) + u' ' + lot.title;
}

bool LotActionDialogThread::getNewStartLot()
{
    Data &d = host->data();
    const QString text = Utils::trim(tfFromLot->text());
    if (text.isEmpty()) {
        host->popDialog(startLot ? QStringLiteral("LNo lot number specified.")
                                 : QStringLiteral("LThere is currently no starting lot number, unable to "
                                                  "display the list."));
        tfFromLot->setFocus();
        return false;
    }
    const Data::LotPtr lot = d.getLot(Utils::expandLotNo(text.toUpper()));
    if (!lot) {
        host->popDialog(QStringLiteral("LInvalid lot number: ") + text);
        tfFromLot->setFocus();
        return false;
    }
    startLot = lot;
    return true;
}

bool LotActionDialogThread::getNewShowHowMany()
{
    const QString text = Utils::trim(tfShowHowMany->text());
    if (text.isEmpty()) {
        host->popDialog(showHowMany > 0 ? QStringLiteral("LNumber of lots to display is not specified.")
                                        : QStringLiteral("LNumber of lots to display is not defined."));
        tfShowHowMany->setFocus();
        return false;
    }
    const int n = Utils::getint(text);
    if (n < 1) {
        host->popDialog(QStringLiteral("LInvalid value: ") + text + QStringLiteral(". Must be 1 or more."));
        tfShowHowMany->setFocus();
        return false;
    }
    showHowMany = n;
    return true;
}

void LotActionDialogThread::fillLotList()
{
    Data &d = host->data();
    auto lock = d.lock();
    liLots->clear();
    vtLotsInList.clear();
    htLotsInList.clear();
    Data::LotPtr from = startLot;
    if (from && from->grNbLots > 0 && !from->grLotNo.isEmpty() &&
        !Utils::sameText(from->grLotNo, from->lotNo)) {
        const Data::LotPtr head = d.getLot(from->grLotNo);
        if (!head) {
            host->popDialog(QStringLiteral("LLot ") + from->lotNo +
                            QStringLiteral(" belongs to a Group starting at lot ") + from->grLotNo +
                            QStringLiteral(". Cannot find lot ") + from->grLotNo);
        } else {
            from = head;
        }
    }
    const int start = from ? d.indexOfLot(from) : -1;
    if (start >= 0) {
        for (qsizetype i = start; i < d.vtLots.size() && vtLotsInList.size() < showHowMany; ++i) {
            const Lot &lot = *d.vtLots.at(i);
            htLotsInList.insert(lot.lotNo.toUpper(), int(vtLotsInList.size()));
            vtLotsInList.append(lot.lotNo);
            liLots->addItem(buildListItem(lot));
        }
    }
    updateTotShownAndSelected();
}

void LotActionDialogThread::updateTotShownAndSelected()
{
    const int shown = liLots->count();
    const int selected = int(liLots->getSelectedIndexes().size());
    lblTotShownAndSelected->setText(Utils::decimal(shown) + QStringLiteral(" lot(s) in list, ") +
                                    Utils::decimal(selected) + QStringLiteral(" selected"));
    btSelectAll->setEnabled(selected < shown);
    btDeselectAll->setEnabled(selected > 0);
}

void LotActionDialogThread::updateLblInfo1()
{
    if (cbxApplyToAllLots->isChecked()) {
        lblInfo1->setText(
            QStringLiteral("The action you select below will be applied to ALL lots in this auction"));
        Look::setForeground(lblInfo1, Qt::red);
    } else {
        lblInfo1->setText(QStringLiteral(
            "The action you select below will be applied to the lot(s) you select in the list above"));
        Look::setForeground(lblInfo1, Qt::blue);
    }
}

QList<Data::LotPtr> LotActionDialogThread::getArrayOfSelectedLots() const
{
    Data &d = host->data();
    auto lock = d.lock();
    QList<Data::LotPtr> lots;
    for (int row : liLots->getSelectedIndexes())
        if (row < vtLotsInList.size())
            if (const Data::LotPtr lot = d.getLot(vtLotsInList.at(row)))
                lots.append(lot);
    return lots;
}

// ---- the action ------------------------------------------------------------------------------------

QString LotActionDialogThread::getActionName() const
{
    if (cbxDelete->isChecked())
        return QStringLiteral("DelLots");
    if (cbxDeleteBids->isChecked())
        return QStringLiteral("DelBids");
    if (cbxDeleteOffers->isChecked())
        return QStringLiteral("DelOffers");
    if (cbxDeleteBidsAndOffers->isChecked())
        return QStringLiteral("DelBidsAndOffers");
    if (cbxStatus1->isChecked())
        return QStringLiteral("StatusToPASS");
    if (cbxStatus2->isChecked())
        return QStringLiteral("StatusToREM");
    if (cbxStatus3->isChecked())
        return QStringLiteral("StatusToBlank");
    if (cbxStatus4->isChecked())
        return QStringLiteral("StatusToSOLD");
    return QString();
}

QString LotActionDialogThread::getConfirmActionText() const
{
    QString label = QStringLiteral("NO ACTION SELECTED");
    for (QRadioButton *r : {cbxDelete, cbxDeleteBids, cbxDeleteOffers, cbxDeleteBidsAndOffers})
        if (r->isChecked())
            label = r->text();
    for (QRadioButton *r : {cbxStatus1, cbxStatus2, cbxStatus3, cbxStatus4})
        if (r->isChecked())
            label = lblSetLotStatus->text() + QStringLiteral(" ") + r->text();
    return QStringLiteral("Are you sure you want to apply action\n") + QString(20, u' ') + u'"' + label +
           u'"' + u'\n' +
           (cbxApplyToAllLots->isChecked() ? QStringLiteral("to ALL lots in this auction ?")
                                           : QStringLiteral("to the selected lot(s) ?"));
}

QString LotActionDialogThread::buildRequest()
{
    const QString action = getActionName();
    if (action.isEmpty()) {
        host->popDialog(QStringLiteral("L") + QStringLiteral("You must select an action."));
        return QString();
    }
    QString text = QChar(Opcodes::lotAction) + action + DL + host->auctioneerName() + DL;
    if (cbxApplyToAllLots->isChecked())
        return text + QStringLiteral("[ALLLOTS]") + DL;
    const QList<Data::LotPtr> selected = getArrayOfSelectedLots();
    if (selected.isEmpty()) {
        host->popDialog(QStringLiteral("L") +
                        QStringLiteral("You must select at least one lot from the list."));
        return QString();
    }
    Data &d = host->data();
    auto lock = d.lock();
    // Entries of lots that go together: a lot alone, or the whole group of a lot that is in one.
    QList<QList<Data::LotPtr>> vtLGC;
    QHash<QString, bool> htLGCAddedLots;
    for (const Data::LotPtr &lot : selected) {
        if (htLGCAddedLots.contains(lot->lotNo.toUpper()))
            continue;
        QList<Data::LotPtr> entry{lot};
        if (lot->grNbLots > 0 && !lot->grLotNo.isEmpty()) {
            entry = d.getGroupLots(lot->grLotNo);
            if (entry.size() < 2) {
                host->popDialog(QStringLiteral("L") +
                                QStringLiteral("Error: Group or Choice lot starting at lot ") + lot->grLotNo +
                                QStringLiteral(" has less than 2 lots."));
                return QString();
            }
        }
        for (const Data::LotPtr &member : std::as_const(entry))
            htLGCAddedLots.insert(member->lotNo.toUpper(), true);
        vtLGC.append(entry);
    }
    for (const QList<Data::LotPtr> &entry : std::as_const(vtLGC)) {
        if (entry.size() == 1 && !(entry.first()->grNbLots > 0 && !entry.first()->grLotNo.isEmpty())) {
            text += entry.first()->lotNo + DL;
            continue;
        }
        QStringList numbers;
        for (const Data::LotPtr &lot : entry)
            numbers.append(lot->lotNo);
        text += (entry.first()->grChoiceLotType.isEmpty() ? QStringLiteral("[GROUP]")
                                                          : QStringLiteral("[CHOICE]")) +
                DL2 + numbers.join(DL2) + DL;
    }
    return text;
}

void LotActionDialogThread::okPressed(bool auctioneerConfirmed)
{
    DialogHost *h = liveHost();
    if (!h || ended)
        return;
    const QString tooLarge =
        QStringLiteral("LThe data to be sent to the server for this action is too large, "
                       "please select a smaller number of lots and try again.");
    if (!auctioneerConfirmed) {
        strLGC = buildRequest();
        if (strLGC.isEmpty())
            return;
        if (!Utils::isConvertibleToUTF(strLGC)) {
            h->popDialog(tooLarge);
            strLGC.clear();
            return;
        }
        ConfirmLotActionThread(this, QStringLiteral("Confirm action"), getConfirmActionText()).start();
        return;
    }
    // The auctioneer said Yes: the request built for the question goes, after the same checks.
    chosenButton = BOK;
    hide();
    if (getActionName().isEmpty())
        h->popDialog(QStringLiteral("L") + QStringLiteral("You must select an action."));
    else if (strLGC.isEmpty())
        h->popDialog(
            QStringLiteral("LInternal error, data to be sent to the server for this action is null."));
    else if (!Utils::isConvertibleToUTF(strLGC))
        h->popDialog(tooLarge);
    else
        h->writeToServer(strLGC);
    end();
}

void LotActionDialogThread::action(QObject *source)
{
    DialogHost *h = liveHost();
    if (!h || ended)
        return;
    Data &d = h->data();
    auto lock = d.lock();
    if (source == tfFromLot || source == tfShowHowMany) {
        if (getNewStartLot() && getNewShowHowMany())
            fillLotList();
    } else if (source == liLots) {
        updateTotShownAndSelected();
    } else if (source == btSelectAll || source == btDeselectAll) {
        const bool on = source == btSelectAll;
        for (int i = 0; i < liLots->count(); ++i)
            on ? liLots->select(i) : liLots->deselect(i);
        updateTotShownAndSelected();
    } else if (source == cbxApplyToAllLots) {
        updateLblInfo1();
    } else if (source == btNotes) {
        showNotes();
    } else if (source == okButton) {
        okPressed(false);
    } else if (source == cancelButton) {
        chosenButton = BCANCEL;
        hide();
        end();
    }
}

void LotActionDialogThread::showNotes()
{
    auto *box = new MBox(
        nullptr, MBox::OK, 350, 300, 650, QStringLiteral("NOTES"), QString(),
        QStringLiteral(
            "* If a selected lot belongs to a Group/Choice, the action will apply to the whole "
            "Group/Choice.\n\n* When deleting Lot(s), Bids, Bids+Offers, or when changing the lot "
            "status to PASS, REM or blank any existing sale will be cancelled and the bidders' "
            "totalPurchases will be updated accordingly.\n\n* If a selected lot belongs to a Memorized "
            "Group and it is deleted or marked as REM, the Memorized Group will be UnMemorized."),
        true, Look::pixelFont(QStringLiteral("Arial"), 12, true), true, true);
    box->open([](MBox &) {});
}

void LotActionDialogThread::end()
{
    if (ended)
        return;
    ended = true;
    if (DialogHost *h = liveHost())
        h->setWindowEnabled(true);
    deleteLater();
}

void LotActionDialogThread::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!ended) {
        chosenButton = BCANCEL;
        end();
    }
}

void LotActionDialogThread::reject()
{
    chosenButton = BCANCEL;
    hide();
    end();
}
