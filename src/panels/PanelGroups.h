#pragma once

#include "Data.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class GroupsHost;
class ListM;
class Lot;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Groups" page of the right-hand tab bar: lists free lots (or a group) from which the auctioneer
// defines groups and choice lots, sets how a group is charged, memorizes groups for later recall, recalls or
// forgets memorized groups and sets, picks the lots the winner of a choice lot takes, and sends a group to
// the ring. It never changes the model (except the winner's selection flags it is asked to keep): every
// change is a request, and the dispatcher shows the server's answer through the refresh operations below (GUI
// thread, model lock held). The auctioneer's actions take the model lock for their whole run.
class PanelGroups : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SELECT_ALL = -2;
    static constexpr int SELECT_FROM_LOT_RECORD = -1;
    static constexpr int SELECT_NONE = 0;

    PanelGroups(QWidget *parent, GroupsHost &host, int x, int y, int width, int height);
    ~PanelGroups() override;

    // ---- Refresh (dispatcher, tab bar) ----
    // Lists the current lot's group, or the group or free lots at the Lots tab's lot (else the current
    // lot's), unless the page is up and already lists something.
    void initDisplay();
    // Titles, options' states and buttons for the list's first lot; the auctioneer's options are kept.
    void updateDisplay();
    void displayAndAffectGroup(const QString &headLotNo, int selectMode);
    void displayAvailableLots(const QString &fromLotNo);
    void displayStartingAtLot(const QString &lotNo);
    Data::LotPtr getLotHeadFromList();
    void updateListItemForLot(const Lot &lot);
    // Rewrites the listed rows from the model; a list that no longer matches it (a lot gone, a group
    // changed) is listed again from its first lot.
    void refreshListedRows();
    // "" or the error text: the head lot of the group or set just assigned does not exist.
    QString updateListForThisAssignGroupOrSetAction(const QString &headLotNo);
    void populateGroupOrSetList();
    void replaceGroupOrSetList();
    void selectLotInGroupOrSetComboBox(const QString &headLotNo);
    void updateGroupOrSetButtons();
    int getIndexInComboBoxFromHeadLotNo(const QString &lotNo) const;
    QString getHeadLotFromIndexInComboBox(int index) const;
    void selectLotsInListFromChoiceLotWinnerOffers(const QString &headLotNo);
    void updateDisplayChoicesResult();
    void updateDisplayChoicesResultIfIsNotBlank();
    void saveListSelectionToChoiceLotRecords();
    // The winner's lots as chosen in the list ("," between lot numbers, appended to buffer): their count.
    int getSelectedLotList(QString &buffer);
    void setSendMessageButtonState();
    // The minimum a choice-lot winner takes, as the server set it.
    void setGrMinNbLotsToSelect(int n);
    void clearDisplay();
    // Empties the list (a new Auction State: its rows are of the lots before).
    void clearList();

    // The row of a lot: short number (10 wide), best offer, quantity, title.
    QString buildListItem(const Lot &lot);

    // ---- Action entry ----
    // One action of the auctioneer on the widget used; true when it was handled.
    bool action(QObject *target);
    // A select (701) or deselect (702) of a row of the list.
    void listClicked(int id, int row);

    // ---- Widgets ----
    QLabel *lblFromLot;
    QLineEdit *tfFromLot;
    QLabel *lblShow;
    QLineEdit *tfShowHowMany;
    QLabel *lblShowHowMany;
    QPushButton *btShowCurrentGroup;
    QLabel *lblListTitle;
    ListM *liLots;
    QPushButton *btSelectAll;
    QPushButton *btDeselectAll;
    QLabel *lblSelectFirst;
    QLineEdit *tfHowManyLots;
    QPushButton *btRecallBidderSelection;
    QLabel *lblTheChoicesResult;
    QLabel *lblGrPriceEach;
    QRadioButton *cbxGrPriceEachYes;
    QRadioButton *cbxGrPriceEachNo;
    QLabel *lblForcePriceEach;
    QRadioButton *cbxForcePriceEachYes;
    QRadioButton *cbxForcePriceEachNo;
    QCheckBox *cbxChoices;
    QCheckBox *cbxInNumericOrder;
    QLabel *lblMinimumOf;
    QLineEdit *tfGrMinNbLotsToSelect;
    QLabel *lblGrMinNbLotsToSelect;
    QPushButton *btSend2Ring;
    QPushButton *btSave2Server;
    QPushButton *btUndoGroup;
    QPushButton *btSendMessWithNeedResponse;
    QPushButton *btMemorizeGroup;
    QPushButton *btRecallGroupOrSet;
    QPushButton *btUnMemorizeGroup;
    QComboBox *cbGroupOrSet;

    static inline const QString DL = QStringLiteral("|");
    static inline const QString DL2 = QStringLiteral(",");
    int showHowMany = 25;
    int grMinNbLotsToSelect = 1;
    bool whenListClickedSelectGroup = false;
    // The lot numbers of the rows, in row order.
    QStringList vtLotNoList;
    QHash<QString, int> htLotNoHeadToLineNo; // upper-cased head lot number -> row of cbGroupOrSet
    QHash<int, QString> htLineNoToLotNoHead;
    static constexpr int yPosGroupOrSetList = 449;

    // Texts of the options' labels.
    static inline const QString txtForcePriceEachLot =
        QStringLiteral("Force \"Price Each Lot\" for the group to:");
    static inline const QString txtPriceEachLotIs =
        QStringLiteral("\"Price Each Lot\" for the group is currently set to:");
    static inline const QString txtForcePriceEachItem =
        QStringLiteral("Force \"Price Each Item\" of all individual lots in the group to:");
    static inline const QString txtForcedToNo =
        QStringLiteral("\"Price Each Item\" of all individual lots in the group will be forced to \"No\"");
    static inline const QString txtPriceEachItemIs =
        QStringLiteral("\"Price Each Item\" of all individual lots in the group is currently set to:");
    static inline const QString txtPriceEachItemIsNo =
        QStringLiteral("\"Price Each Item\" of all individual lots in the group is currently set to \"No\"");

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the winner's selection shown in the list came from.
    enum class Choices { Auctioneer, Offers, Bidder };
    enum class Save { Save, SaveAndSend, Memorize };

    bool action2(QObject *target);
    void doFromLot();
    bool doShowHowMany();
    void doShowCurrentGroup();
    void doPriceEachLot();
    void doPriceEachItem();
    void doChoices();
    void doMinimum();
    void doSave(Save kind);
    void doSend2Ring();
    void doUndoGroup();
    void doSelectAll(bool all);
    void doSelectFirst();
    void doRecallBidderSelection();
    void doRecallGroupOrSet();
    void doUnMemorizeGroup();
    void offerBidOnDeselect(const Lot &head);

    // The list's rows for these lots; nothing selected.
    void fillRows(const QList<Data::LotPtr> &lots);
    void selectRows(int first, int last, bool on);
    QList<int> selectedRows() const;
    bool rowSelected(int row) const;
    // The options for a group about to be defined, and those a defined group's head records.
    void loadOptionsForNewGroup();
    void loadOptionsFromRecord(const Lot &head);
    // Which option widgets show, from the ticks.
    void applyOptionVisibility(bool definedGroup);
    void setOptionsEnabled(bool on);
    void setMinimumEnabled(bool on);
    void showSelectionControls(bool on);
    void setMemorizeGroupButtonState();
    void checkIfNeedToSave();
    bool groupPropertiesChanged(const Lot &head) const;
    void setSend2RingState(const Lot *lot);
    void setMinimumLabel(int n);
    // The current lot when a choice or quantity-choice winner holds it open.
    bool currentSaleHasWinner() const;
    // The option values as a request carries them.
    QString priceEachLotField() const;
    QString priceEachItemField() const;
    QString choiceTypeField() const;
    bool isChoiceTicked() const;
    QString winnerText(const Lot &head) const;
    void pop(const QString &text);
    bool send(const QString &message);

    GroupsHost &host;
    QFont font12, font10, font12B;
    // The head of the group the list shows ("" for a list of free lots).
    QString listedGroupHead;
    Choices choicesFrom = Choices::Auctioneer;
    // The head to select again once the memorized list is filled anew ("" keeps the first row).
    QString keptGroupOrSetHead;
    // Frame lines between the sections (y positions).
    QList<int> frameLines;
};
