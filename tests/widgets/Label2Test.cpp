#include "Label2.h"

#include <QPointer>

#include <gtest/gtest.h>

TEST(Label2, HiddenLabelIsNotAChildOfItsContainer)
{
    QWidget container;
    container.resize(200, 100);
    container.show();
    auto *label = new Label2(QStringLiteral("<b>from the server</b>"), Qt::AlignRight);
    EXPECT_FALSE(label->isShown());
    label->setGeometry(10, 20, 100, 15);
    label->addToParent(&container);
    EXPECT_EQ(label->parentWidget(), nullptr);
    EXPECT_FALSE(label->isVisible());

    label->show();
    EXPECT_EQ(label->parentWidget(), &container);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 15));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->alignment(), Qt::AlignRight);

    label->hide();
    EXPECT_EQ(label->parentWidget(), nullptr);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(label->isWindow() && label->isVisible());

    label->show(true);
    EXPECT_TRUE(label->isAddedToParent());
    label->show(false);
    EXPECT_FALSE(label->isAddedToParent());
    delete label;
}

TEST(Label2, ShownLabelJoinsTheContainerAtOnce)
{
    QWidget container;
    Label2 *label = new Label2(QStringLiteral("x"));
    label->show(); // no container yet: marked shown, not a window of its own
    EXPECT_TRUE(label->isShown());
    EXPECT_FALSE(label->isVisible());
    label->addToParent(&container);
    EXPECT_EQ(label->parentWidget(), &container);
    EXPECT_TRUE(label->isVisibleTo(&container));
}

TEST(Label2, HiddenLabelGoesWithItsContainer)
{
    QPointer<Label2> label = new Label2;
    {
        QWidget container;
        label->addToParent(&container);
        label->show();
        label->hide();
    }
    EXPECT_TRUE(label.isNull());
}
