#pragma once

#include "SettingsPage.h"

#include <QList>
#include <QStringList>

class QComboBox;

// The Settings page: the auction's general settings (base paddle number, bidder aliases, HTML option,
// e-mail notice of new registrations, maximum number of simultaneous bidders) and its conversion
// currencies, sent to the server as one request. It always shows the model's values: the server's answer
// to every console brings them back. Currency entries change the page's own copy of the lists, which the
// next Save Settings sends; the model changes only when the server's answer arrives.
class PS2 : public SettingsPage
{
    Q_OBJECT
public:
    PS2(QWidget *parent, SettingsHost &host, int x, int y, int width, int height);

    bool action(QObject *target) override;
    void createCurrenciesChoice();
    // Shows the model's settings; what was typed and not saved is replaced.
    void displaySettings();
    void popPickCurrenciesWindow();
    // Rebuilds the choice from the page's currency lists and selects item index when it exists.
    void replaceCurrenciesChoice(int index);
    void setSellingCurrency(const QString &currency);

    // The changeSettings request from the fields, or "" with the popup of the first check that fails.
    QString changeSettingsRequest();

    static inline const QString noCurrencyStr = QStringLiteral("No currency is selected for conversion");

    QPushButton *btPickCurrencies;
    QLabel *lblSellingCurrency;
    QLabel *lblExchangeSymbol_1 = nullptr; // desktop build only
    QString exchangeSymbol_1;
    double exchangeRate_1 = 0;
    QComboBox *cbCurrencies = nullptr;
    QLabel *lblCurrencyTitle1;
    QLineEdit *tfCurrencySet;
    QLabel *lblCurrencyTitle2;
    QLabel *lblMaxUsrTitle;
    QLineEdit *tfMaxUsr;
    QLabel *lblBasePaddleNumberTitle;
    QLineEdit *tfBasePaddleNumber;
    // Placed only for bidders known by login names (not numeric bidders).
    QLabel *lblInternetBidderAlias = nullptr;
    QLineEdit *tfInternetBidderAlias = nullptr;
    QPushButton *btInternetBidderAliasHelp = nullptr;
    QLabel *lblOnSiteBidderAlias;
    QLineEdit *tfOnSiteBidderAlias;
    QPushButton *btOnSiteBidderAliasHelp;
    QCheckBox *cbxGrInfoInHtml;
    QCheckBox *cbxShouldEmail;
    QLabel *lblEmailFrom;
    QLineEdit *tfEmailFrom;
    QLabel *lblEmailRcpt;
    QLineEdit *tfEmailRcpt;
    QLabel *lblSmtp;
    QLineEdit *tfSmtp;
    QLabel *lblSmtpPort;
    QLineEdit *tfSmtpPort;
    QPushButton *btSaveSettings;
    // The model's login and new-bid sound settings, sent back unchanged (the local sound preferences are
    // on the Auction Control page).
    bool soundBidderLogin = false;
    bool soundNewBid = false;
    // The page's copy of the currency lists: what the choice shows and Save Settings sends.
    QList<double> vtCurrencyVal;
    QStringList vtCurrencyName;
    int settingsY = 15;

private:
    void currencyEntry();
    void enableEmailFields();
    void saveSettings();
    QList<QWidget *> emailRows() const;
    int rowY(int row) const { return settingsY + 105 + 26 * row; }
};
