#pragma once

#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QWidget>
#include <functional>

class OneTab;

// A strip of rounded tabs above an area that several pages share; choosing a tab shows its page and hides
// the pages of the other tabs. The pages are placed by the bar's owner; the bar only shows and hides them.
class Tabs : public QWidget
{
    Q_OBJECT
public:
    Tabs(QWidget *container, int nbTabs, int x, int y, int width, int height);

    // Whether the auction viewer fills the window (the bar then stays hidden).
    void setViewerShownQuery(std::function<bool()> query) { viewerShown = std::move(query); }
    // The Groups page, whose display is rebuilt whenever its tab is clicked.
    void setGroupsPage(QWidget *page, std::function<void()> initDisplay);

    void addTab(const QString &text, QWidget *page);
    void hideAll();
    void replaceTab(QWidget *oldPage, QWidget *newPage, const QString &text);
    void setTabText(QWidget *page, const QString &text);
    void showPanel(QWidget *page);
    void showBar();
    // A mouse release over a tab (the target); false when the target is not one of this bar's tabs.
    bool mouseUp(QObject *target);

    int oneTabWidth() const { return tabWidth; }
    const QList<OneTab *> &tabList() const { return tabs; }

private:
    QWidget *container;
    int nbTabs;
    QList<OneTab *> tabs;
    int tabWidth;
    int nextX = 5;
    QRecursiveMutex mutex;
    std::function<bool()> viewerShown;
    QPointer<QWidget> groupsPage;
    std::function<void()> groupsInitDisplay;
};
