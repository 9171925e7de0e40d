#pragma once

#include <QString>

// The protocol's vocabulary: one-character message codes, field delimiters and markers.
// Codes are single UTF-16 units; those above 0x7F take two bytes on the wire. A message is the
// code followed by its data; a received message is examined by its first character.
class Opcodes
{
public:
    Opcodes() = delete;

    static inline const QString Delimiter = QStringLiteral("|");
    static inline const QString Delimiter2 = QStringLiteral(",");
    static inline const QString Delimiter3 = QStringLiteral("!");
    static inline const QString Delimiter4 = QStringLiteral("[#]");
    // Delivered by the session reader in place of a message when the connection fails.
    static inline const QString IOERROR = QStringLiteral("*");
    // Window event that announces a lot image that finished loading.
    static constexpr int IMAGEREADY = 44523;
    static inline const QString noSaleToWinner = QStringLiteral("NO_SALE_TO_WINNER");
    static inline const QString noSaleToWinnerAndMakeGuest =
        QStringLiteral("NO_SALE_TO_WINNER_AND_MAKE_GUEST");
    static inline const QString replaceThisByRealName = QStringLiteral("[AUC REAL NAME HERE]");

    // Message codes. 0x61 and 0x62 carry two names each: as the first character of a message they
    // are lotPASS and auctionFinish; as the first character of a nextOP message's data they are the
    // sub-codes changeUseIncMap and currenciesUpdate.
    static constexpr char16_t deleteOffer = 0x21;
    static constexpr char16_t showHelp = 0x23;
    static constexpr char16_t bidderReport = 0x24;
    static constexpr char16_t undoLotBid = 0x26;
    static constexpr char16_t appletReady = 0x29;
    static constexpr char16_t auctioneerReport = 0x2B;
    static constexpr char16_t echoMe = 0x2D;
    static constexpr char16_t askingAndIncUpdate = 0x2E;
    static constexpr char16_t undoLotStatus = 0x2F;
    static constexpr char16_t NoOp = 0x30;
    static constexpr char16_t oneShotServerAccess = 0x31;
    static constexpr char16_t ioErrorOnServer = 0x32;
    static constexpr char16_t auctioneerLogin = 0x33;
    static constexpr char16_t auctioneerLogout = 0x34;
    static constexpr char16_t bidderLogin = 0x35;
    static constexpr char16_t bidderLogout = 0x36;
    static constexpr char16_t startSellingOneLot = 0x37;
    static constexpr char16_t lotSOLD = 0x38;
    static constexpr char16_t addOnBehalf = 0x39;
    static constexpr char16_t lotData = 0x3A;
    static constexpr char16_t auctioneerReady = 0x3B;
    static constexpr char16_t addLot = 0x3D;
    static constexpr char16_t editLot = 0x3F;
    static constexpr char16_t placeBidLeft2 = 0x40;
    static constexpr char16_t deleteRegBidder = 0x42;
    static constexpr char16_t askingUpdate = 0x43;
    static constexpr char16_t incUpdate = 0x44;
    static constexpr char16_t reserveUpdate = 0x45;
    static constexpr char16_t placeBidLeft = 0x46;
    static constexpr char16_t placeBidOnSite = 0x48;
    static constexpr char16_t bidWarningRight = 0x4A;
    static constexpr char16_t messPlain = 0x4B;
    static constexpr char16_t messPop = 0x4C;
    static constexpr char16_t forwardToAllBidders = 0x4D;
    static constexpr char16_t genAllHtml = 0x4E;
    static constexpr char16_t popGroupInfo = 0x4F;
    static constexpr char16_t showLotDetails = 0x51;
    static constexpr char16_t updateRegBidder = 0x52;
    static constexpr char16_t bidWarningLeft = 0x53;
    static constexpr char16_t placeBidRight = 0x54;
    static constexpr char16_t forwardToSomeBidders = 0x56;
    static constexpr char16_t forwardToAuctioneer = 0x57;
    static constexpr char16_t addMess = 0x58;
    static constexpr char16_t delMess = 0x59;
    static constexpr char16_t delOnBehalf = 0x5A;
    static constexpr char16_t otherLoginErr = 0x5B;
    static constexpr char16_t placeBidOnSite2 = 0x5D;
    static constexpr char16_t showCatalog = 0x5E;
    static constexpr char16_t changeUseIncMap = 0x61;
    static constexpr char16_t lotPASS = 0x61;
    static constexpr char16_t auctionFinish = 0x62;
    static constexpr char16_t currenciesUpdate = 0x62;
    static constexpr char16_t resetData = 0x63;
    static constexpr char16_t fromAuctioneer = 0x64;
    static constexpr char16_t undoSale = 0x66;
    static constexpr char16_t changeCreditLimit = 0x67;
    static constexpr char16_t NameOK = 0x68;
    static constexpr char16_t NameDuplicate = 0x69;
    static constexpr char16_t invalidLogin = 0x6A;
    static constexpr char16_t TooManyBidders = 0x6B;
    static constexpr char16_t moreRecentVersion = 0x6C;
    static constexpr char16_t Terminate = 0x6D;
    static constexpr char16_t Stop = 0x6E;
    static constexpr char16_t nextOP = 0x6F;
    static constexpr char16_t placeBidOnSiteSame = 0x70;
    static constexpr char16_t lotSOLD2 = 0x71;
    static constexpr char16_t startAuction = 0x72;
    static constexpr char16_t getAuctionState = 0x73;
    static constexpr char16_t auctionState = 0x74;
    static constexpr char16_t bidderIn = 0x75;
    static constexpr char16_t bidderOut = 0x76;
    static constexpr char16_t highBidUpdate = 0x77;
    static constexpr char16_t bidderChange = 0x78;
    static constexpr char16_t changeBidderStatus = 0x79;
    static constexpr char16_t addRegBidder = 0x7A;
    static constexpr char16_t warningIEVM = 0x7B;
    static constexpr char16_t placeBidRight2 = 0x7D;
    static constexpr char16_t removeLot = 0x7E;
    static constexpr char16_t placeOffer = 0x81;
    static constexpr char16_t changeSettings = 0x82;
    static constexpr char16_t getAllBiddersInfo = 0x83;
    static constexpr char16_t updateQtyAndEach = 0x84;
    static constexpr char16_t onceMess = 0x85;
    static constexpr char16_t twiceMess = 0x86;
    static constexpr char16_t noRegretMess = 0x87;
    static constexpr char16_t defineLotGroup = 0x88;
    static constexpr char16_t undoLotGroup = 0x89;
    static constexpr char16_t forwardToAllExceptAuctioneerMe = 0x8A;
    static constexpr char16_t setChoiceLotWinner = 0x8B;
    static constexpr char16_t setWinnerChoices = 0x8C;
    static constexpr char16_t lotSoldChoiceLot = 0x8D;
    static constexpr char16_t lotSold2ChoiceLot = 0x8E;
    static constexpr char16_t undoSaleChoiceLot = 0x8F;
    static constexpr char16_t setGrMinNbLotsToSelect = 0x90;
    static constexpr char16_t updateAuctioneersList = 0x91;
    static constexpr char16_t messAuctioneerToAuctioneer = 0x92;
    static constexpr char16_t setBidderPermanentMessages = 0x93;
    static constexpr char16_t getBidderPermanentMessages = 0x94;
    static constexpr char16_t setLiveAudioLinkNo = 0x95;
    static constexpr char16_t peekAuctioneers = 0x96;
    static constexpr char16_t auctioneerIsThere = 0x97;
    static constexpr char16_t loggedInAuctioneerList = 0x98;
    static constexpr char16_t setValueRemAuthEnabledIgnore = 0x9A;
    static constexpr char16_t invalidLoginAndremAuthEnabledIgnore = 0x9B;
    static constexpr char16_t chatMessage = 0x9C;
    static constexpr char16_t changePaddleNumber = 0x9D;
    static constexpr char16_t remoteBidderFlag = 0x9E;
    static constexpr char16_t remoteBidderLogin = 0x9F;
    static constexpr char16_t replaceMessages = 0xA0;
    static constexpr char16_t setTimeLeft = 0xA1;
    static constexpr char16_t messAuctioneerToOneBidder = 0xA2;
    static constexpr char16_t memorizeGroup = 0xA3;
    static constexpr char16_t recallGroup = 0xA4;
    static constexpr char16_t recallSet = 0xA5;
    static constexpr char16_t unMemorizeGroup = 0xA6;
    static constexpr char16_t assignGroupOrSet = 0xA7;
    static constexpr char16_t arrayOfStrings = 0xA8;
    static constexpr char16_t arrayItem = 0xA9;
    static constexpr char16_t auctionState2 = 0xAA;
    static constexpr char16_t lotAction = 0xAB;
    static constexpr char16_t messFinalDataGeneration1 = 0xAC;
    static constexpr char16_t messFinalDataGeneration2 = 0xAD;
    static constexpr char16_t getServerHealth = 0xAE;
    static constexpr char16_t logoutAllGuestBidders = 0xAF;
    static constexpr char16_t disableGuestLogin = 0xB0;
    static constexpr char16_t enableGuestLogin = 0xB1;
    static constexpr char16_t peekUsers = 0xB2;
    static constexpr char16_t peekOneBidder = 0xB3;
    static constexpr char16_t areYouPresent = 0xB4;
    static constexpr char16_t userPresent = 0xB5;
    static constexpr char16_t presentUsersList = 0xB6;
    static constexpr char16_t setAllowMultiBuyers = 0xB7;
    static constexpr char16_t shouldSwitchToRemAuthEnabledIgnore = 0xB8;
    static constexpr char16_t dispatcherMess = 0xB9;
    static constexpr char16_t getZippedSmallImages = 0xBA;
    static constexpr char16_t errSmallImage = 0xBB;
    static constexpr char16_t mouseOverBidButton = 0xBC;
    static constexpr char16_t showThisImage = 0xBD;
    static constexpr char16_t buyerSelectedQty = 0xBE;
    static constexpr char16_t lotSoldChoiceLotMultiBuyers = 0xBF;
    static constexpr char16_t lotSold2ChoiceLotMultiBuyers = 0xC0;
    static constexpr char16_t setQtyChoiceAndMinQty = 0xC1;
    static constexpr char16_t setQtyChoiceWinner = 0xC2;
    static constexpr char16_t setQtyChoiceWinnerQty = 0xC3;
    static constexpr char16_t lotSoldQtyChoice = 0xC4;
    static constexpr char16_t lotSold2QtyChoice = 0xC5;
    static constexpr char16_t undoSaleQtyChoice = 0xC6;
    static constexpr char16_t associateImages = 0xC7;
    static constexpr char16_t setLiveVideoLinkNo = 0xC8;
    static constexpr char16_t changeBidderStatusBulk = 0xC9;
    static constexpr char16_t setApproveLoginsIfPending = 0xCA;
    static constexpr char16_t responseFromBidder = 0xCB;
    static constexpr char16_t stopBids = 0xCC;
    static constexpr char16_t setNewIncMap = 0xCD;
    static constexpr char16_t takeControlOverTimedAuction = 0xCE;
    static constexpr char16_t setTimedAuctionTimeLeftAndSettings = 0xCF;
    static constexpr char16_t lotSkipped = 0xD0;
    static constexpr char16_t setNAO = 0xD1;
    static constexpr char16_t setTimedAuctionTimeElapsedForCurrentLotInSecs = 0xD2;
    static constexpr char16_t biddersInfoReport = 0xD3;
    static constexpr char16_t messBIDAGAIN = 0xD4;
    static constexpr char16_t setAutoPlayAudioVideo = 0xD5;
    static constexpr char16_t setEnableAudioVideoForApprovedBidderOnly = 0xD6;
    static constexpr char16_t TestNIOFW = 0xD7;

    // The code as a one-character text, to start a message with.
    static QString code(char16_t c) { return QString(QChar(c)); }
};
