#include "Tabs.h"
#include "OneTab.h"
#include "VisibleRect.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Bar
{
    QWidget window;
    QWidget *pages[3];
    Tabs *tabs;
    bool viewer = false;
    int groupsInits = 0;

    explicit Bar(int nbTabs = 3, int width = 310)
    {
        window.resize(1024, 585);
        for (QWidget *&p : pages) {
            p = new QWidget(&window);
            p->setGeometry(0, 50, 300, 300);
            p->hide();
        }
        tabs = new Tabs(&window, nbTabs, 10, 30, width, 20);
        tabs->setViewerShownQuery([this] { return viewer; });
        tabs->setGroupsPage(pages[1], [this] { ++groupsInits; });
        tabs->addTab("Lots", pages[0]);
        tabs->addTab("Groups", pages[1]);
        tabs->addTab("Settings/Misc.", pages[2]);
        window.show();
    }
    QColor colour(int i) const { return tabs->tabList().at(i)->tabColor(); }
};

} // namespace

TEST(Tabs, TabWidths)
{
    QWidget w;
    EXPECT_EQ(Tabs(&w, 0, 0, 0, 510, 20).oneTabWidth(), 90);
    EXPECT_EQ(Tabs(&w, 5, 0, 0, 510, 20).oneTabWidth(), 100);
    Bar bar(1, 50); // tabs beyond the width are still placed further right
    EXPECT_EQ(bar.tabs->tabList().at(2)->geometry(), QRect(5 + 2 * 40, 0, 40, 20));
}

TEST(Tabs, AddTabColoursTheFirstAndShowsNoPage)
{
    Bar bar;
    EXPECT_EQ(bar.colour(0), QColor(Qt::black));
    EXPECT_EQ(bar.colour(1), QColor(Qt::lightGray));
    for (QWidget *p : bar.pages)
        EXPECT_FALSE(p->isVisible());
}

TEST(Tabs, ShowPanelChoosesWithoutRebuildingGroups)
{
    Bar bar;
    bar.tabs->showPanel(bar.pages[1]);
    EXPECT_TRUE(bar.pages[1]->isVisible());
    EXPECT_FALSE(bar.pages[0]->isVisible());
    EXPECT_EQ(bar.colour(1), QColor(Qt::black));
    EXPECT_EQ(bar.colour(0), QColor(Qt::lightGray));
    EXPECT_EQ(bar.groupsInits, 0);

    QWidget stranger;
    bar.tabs->hideAll();
    bar.tabs->showPanel(&stranger);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.colour(i), QColor(Qt::lightGray));
        EXPECT_FALSE(bar.pages[i]->isVisible());
    }
    EXPECT_FALSE(bar.tabs->isVisible());
}

TEST(Tabs, ClickOnGroupsRebuildsItsDisplayEveryTime)
{
    Bar bar;
    QWidget *groupsTab = bar.tabs->tabList().at(1);
    QTest::mouseClick(groupsTab, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(groupsTab, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(bar.groupsInits, 2);
    EXPECT_TRUE(bar.pages[1]->isVisible());
    EXPECT_EQ(bar.colour(1), QColor(Qt::black));
    EXPECT_EQ(bar.colour(0), QColor(Qt::lightGray));
    EXPECT_FALSE(bar.tabs->mouseUp(bar.tabs));
    EXPECT_FALSE(bar.tabs->mouseUp(nullptr));
    EXPECT_TRUE(bar.pages[1]->isVisible());
}

TEST(Tabs, RenameAndReplaceTouchOnlyTheFirstTabOfThePage)
{
    Bar bar;
    QWidget stranger;
    bar.tabs->setTabText(&stranger, "nope");
    bar.tabs->replaceTab(&stranger, bar.pages[0], "nope");
    EXPECT_EQ(bar.tabs->tabList().at(0)->tabText(), "Lots");

    bar.tabs->addTab("Lots again", bar.pages[0]);
    bar.tabs->setTabText(bar.pages[0], "Image");
    EXPECT_EQ(bar.tabs->tabList().at(0)->tabText(), "Image");
    EXPECT_EQ(bar.tabs->tabList().at(3)->tabText(), "Lots again");

    auto *fresh = new QWidget(&bar.window);
    bar.pages[2]->show();
    bar.tabs->replaceTab(bar.pages[2], fresh, "All Users");
    EXPECT_FALSE(bar.pages[2]->isVisible());
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(bar.tabs->tabList().at(2)->comp(), fresh);
    EXPECT_EQ(bar.tabs->tabList().at(2)->tabText(), "All Users");
    EXPECT_EQ(bar.colour(2), QColor(Qt::lightGray));
}

TEST(Tabs, StaysHiddenWhileTheViewerIsUp)
{
    Bar bar;
    bar.tabs->hideAll();
    bar.viewer = true;
    bar.tabs->showBar();
    EXPECT_FALSE(bar.tabs->isVisible());
    bar.tabs->showPanel(bar.pages[2]);
    EXPECT_FALSE(bar.tabs->isVisible());
    EXPECT_TRUE(bar.pages[2]->isVisible());
    EXPECT_EQ(bar.colour(2), QColor(Qt::black));
}

TEST(VisibleRect, StripsLieInsideTheCorners)
{
    QWidget w;
    VisibleRect r(&w, Qt::gray, 2, 10, 20, 110, 70);
    EXPECT_EQ(r.lblTop->geometry(), QRect(10, 20, 100, 2));
    EXPECT_EQ(r.lblBottom->geometry(), QRect(10, 68, 100, 2));
    EXPECT_EQ(r.lblLeft->geometry(), QRect(10, 20, 2, 50));
    EXPECT_EQ(r.lblRight->geometry(), QRect(108, 20, 2, 50));
    EXPECT_FALSE(r.lblTop->isVisibleTo(&w));
    r.show();
    EXPECT_TRUE(r.lblRight->isVisibleTo(&w));
    r.hide();
    EXPECT_FALSE(r.lblLeft->isVisibleTo(&w));
}
