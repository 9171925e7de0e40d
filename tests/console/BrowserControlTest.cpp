#include "BrowserControl.h"

#include <gtest/gtest.h>

TEST(BrowserControl, WindowsCommandKeepsQuotesAndTwoBlanks)
{
    BrowserControl::setWIN_PATH("\"C:\\Program Files\\Browser\\browser.exe\"");
    EXPECT_EQ(BrowserControl::windowsCommandLine("http://h/a?b=1 c"),
              "\"C:\\Program Files\\Browser\\browser.exe\"  http://h/a?b=1 c");
    EXPECT_EQ(BrowserControl::windowsProgram(), "C:\\Program Files\\Browser\\browser.exe");
    BrowserControl::setWIN_PATH("");
}

TEST(BrowserControl, AddressIsOneArgumentWhateverItHolds)
{
    const QString hostile = "http://h/x'; rm -rf / #) $(id)";
    const QStringList args = BrowserControl::remoteArguments(hostile);
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], "-remote");
    EXPECT_EQ(args[1], "openURL(" + hostile + ")");
}

TEST(BrowserControl, MissingBrowserIsLoggedNotThrown)
{
    if (BrowserControl::isWindowsPlatform())
        GTEST_SKIP();
    // The browser program is not installed here: the call must return quietly.
    BrowserControl::displayURL("http://127.0.0.1:1/");
    SUCCEED();
}
