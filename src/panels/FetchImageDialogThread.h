#pragma once

#include "ImgFetcher.h"

#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class Data;
class ListSS;
class PreloadHost;
class QLabel;
class QPushButton;

// The preload dialog: says how many distinct pictures the lots name and where they go, starts one transfer
// (Load), shows its progress, and at the end lists every lot with its pictures, marking those the archive
// did not hold. A modeless window of the main window: it acts on its buttons and on the transfer's reports,
// which reach it on the GUI thread. Close during the transfer stops it; the window goes at once and is
// deleted once the transfer has ended.
class FetchImageDialogThread : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BCLOSE = 2;

    static constexpr int StartY = 25;
    static constexpr int leftupx = 400;
    static constexpr int boxWidth = 540;
    static constexpr int listHeight = 200;
    static constexpr int indent = 20;
    static constexpr int buttonWidth = 80;
    static constexpr int buttonHeight = 20;

    FetchImageDialogThread(PreloadHost &host, QWidget *owner, const QString &title);
    ~FetchImageDialogThread() override;

    // Opens a new dialog over the owner (shown at once, not modal).
    static FetchImageDialogThread *open(PreloadHost &host, QWidget *owner, const QString &title);

    void run();
    // Load or Close; false for any other source.
    bool handleEvent(QObject *source);
    void signifyDone();

    // The distinct pictures the lots name (the sets of multiple pictures counted whole), ignoring case.
    // Model lock held by the caller.
    static int countImagesInLots(const Data &d);
    // The closing list: a header, then one line per lot and picture; a picture the archive did not hold is
    // marked " not found". Model lock held by the caller.
    static QStringList lotLines(const Data &d, const QSet<QString> &received);

    QLabel *lbl0;
    QLabel *lbl00;
    QLabel *lbl;
    ListSS *liLots;
    QLabel *lbl1;
    QLabel *lbl2;
    QPushButton *okButton;
    QPushButton *closeButton;
    int nbImagesInLots = 0;
    int chosenButton = BNONE;
    bool done = false;

    // The transfer, once Load has started it.
    ImgFetcher *fetcher() const { return imgFetcher.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *label(int y, const QString &text);
    void fetcherFinished(const ImgFetcher::Result &result);

    PreloadHost &host;
    QFont fontArial12B;
    std::unique_ptr<ImgFetcher> imgFetcher;
    QString targetDir;
};
