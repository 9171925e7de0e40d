#include "Tabs.h"

#include "OneTab.h"

#include <QMutexLocker>

Tabs::Tabs(QWidget *container, int nbTabs, int x, int y, int width, int height)
    : QWidget(container), container(container), nbTabs(nbTabs),
      tabWidth(nbTabs >= 1 ? (width - 10) / nbTabs : 90)
{
    setGeometry(x, y, width, height);
    QPalette p = palette();
    const QColor bg = container ? container->palette().color(QPalette::Window) : QColor(Qt::white);
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::WindowText, bg);
    setPalette(p);
    setAutoFillBackground(true);
}

void Tabs::setGroupsPage(QWidget *page, std::function<void()> initDisplay)
{
    groupsPage = page;
    groupsInitDisplay = std::move(initDisplay);
}

void Tabs::addTab(const QString &text, QWidget *page)
{
    auto *tab = new OneTab(this, container, text, page);
    tab->setGeometry(nextX, 0, tabWidth, 20);
    tab->setColor(tabs.isEmpty() ? QColor(Qt::black) : QColor(Qt::lightGray));
    tab->show();
    tabs.append(tab);
    nextX += tabWidth;
}

void Tabs::showBar()
{
    if (viewerShown && viewerShown())
        return;
    show();
}

void Tabs::showPanel(QWidget *page)
{
    QMutexLocker lock(&mutex);
    for (OneTab *tab : std::as_const(tabs)) {
        if (tab->comp() == page) {
            showBar();
            tab->setColor(Qt::black);
            if (page)
                page->show();
        } else {
            tab->setColor(Qt::lightGray);
            if (tab->comp())
                tab->comp()->hide();
        }
    }
}

void Tabs::setTabText(QWidget *page, const QString &text)
{
    QMutexLocker lock(&mutex);
    for (OneTab *tab : std::as_const(tabs)) {
        if (tab->comp() == page) {
            tab->setTabText(text);
            return;
        }
    }
}

void Tabs::replaceTab(QWidget *oldPage, QWidget *newPage, const QString &text)
{
    for (OneTab *tab : std::as_const(tabs)) {
        if (tab->comp() == oldPage) {
            if (oldPage)
                oldPage->hide();
            tab->setComp(newPage);
            tab->setTabText(text);
            showBar();
            if (newPage)
                newPage->show();
            return;
        }
    }
}

void Tabs::hideAll()
{
    QMutexLocker lock(&mutex);
    for (OneTab *tab : std::as_const(tabs))
        if (tab->comp())
            tab->comp()->hide();
    hide();
}

bool Tabs::mouseUp(QObject *target)
{
    QMutexLocker lock(&mutex);
    auto *chosen = qobject_cast<OneTab *>(target);
    if (!chosen || !tabs.contains(chosen))
        return false;
    for (OneTab *tab : std::as_const(tabs)) {
        QWidget *page = tab->comp();
        if (tab == chosen) {
            tab->setColor(Qt::black);
            if (page && page == groupsPage && groupsInitDisplay)
                groupsInitDisplay();
            if (page)
                page->show();
        } else {
            tab->setColor(Qt::lightGray);
            if (page)
                page->hide();
        }
    }
    return true;
}
