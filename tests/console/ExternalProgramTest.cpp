#include "AucUtils.h"
#include "AuctioneerApplet.h"

#include <gtest/gtest.h>

TEST(ExternalProgram, BrowserAddressesAreOneSafeArgument)
{
    struct Case
    {
        QString url;
        bool ok;
    } cases[] = {
        {"http://h/a/report.htm?lot=7&x=1", true},
        {"https://h/a/", true},
        {"http://h/a b", true},
        {"http://h/a\"b", false},
        {"http://h/a'b", false},
        {"http://h/a\nb", false},
        {"http://h/a\rb", false},
        {"http://h/a\tb", false},
        {QString("http://h/a") + QChar(0x7F), false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AucUtils::checkBrowserURL(c.url).isEmpty(), c.ok) << c.url.toStdString();

    AuctioneerApplet applet;
    AucUtils env(&applet);
    applet.serverBaseURL = "http://h/a/";
    EXPECT_TRUE(env.popDocument("help.htm"));
    EXPECT_FALSE(env.popDocument("x\"; rm -rf ~; \""));
}
