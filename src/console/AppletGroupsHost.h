#pragma once

#include "GroupsHost.h"

class AuctioneerApplet;

// The main window as the Groups tab sees it.
class AppletGroupsHost : public GroupsHost
{
public:
    explicit AppletGroupsHost(AuctioneerApplet &app);

    Data &data() override;
    bool writeToServer(const QString &message) override;
    void popDialog(const QString &text) override;
    int groupNbLotsToShow() const override;
    QColor colorMainBG() const override;
    QFont listFont() const override;
    QString lotsTabSelectedLotNo() override;
    void askYesNo(const QString &title, const QString &question, const QString &action,
                  const QString &data) override;
    void confirmUnMemorizeGroup(const QString &lotNo) override;
    void openMessageDialog() override;
    void setRingChoicesText(const QString &text, const QColor &background) override;
    void winnerHasChosen(int count) override;

private:
    AuctioneerApplet &app;
};
